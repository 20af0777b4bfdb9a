/*
 * Copies up to twelve characters and then a zero, lowering A to Z after the first one, so
 * "README.TXT" becomes "Readme.txt".
 */
#include "files/listed_name.h"

namespace vx {

void listedName(const char* dosName, char out[kFileNameBytes]) {
    int i = 0;
    for (; i < kFileNameBytes - 1 && dosName[i] != '\0'; ++i) {
        const char c = dosName[i];
        out[i] = (i > 0 && c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    out[i] = '\0';
}

}  // namespace vx
