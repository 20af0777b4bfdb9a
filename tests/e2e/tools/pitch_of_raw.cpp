// Prints the frequency of the tone in a raw signed 16-bit mono file, from the
// time between its first and last rising zero crossing (interpolated), and
// its peak level. Usage: pitch_of_raw FILE RATE
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pitch_of_raw FILE RATE\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file)
        return 1;
    std::vector<short> samples;
    short s;
    while (std::fread(&s, sizeof s, 1, file) == 1)
        samples.push_back(s);
    std::fclose(file);
    const double rate = std::atof(argv[2]);
    int peak = 0;
    for (short v : samples)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Rising crossings through a small threshold band, so noise does not count.
    const int threshold = peak / 4;
    double first = -1, last = -1;
    long crossings = 0;
    bool armed = false;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] < -threshold)
            armed = true;
        if (armed && samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = (i - 1) + double(-samples[i - 1]) / (samples[i] - samples[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
            armed = false;
        }
    }
    const double hz = crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
    std::printf("%.4f %d\n", hz, peak);
    return 0;
}
