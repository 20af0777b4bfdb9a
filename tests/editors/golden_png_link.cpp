// The golden-picture reader and writer of the screen tests, built here too.
#include "screen/golden_png.cpp"
