// The golden picture reader and writer of the screen tests, built into this
// test program too.
#include "../screen/golden_png.cpp"
