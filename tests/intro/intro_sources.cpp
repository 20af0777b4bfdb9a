// The intro is a program of its own, not a library: its sources are compiled
// into this test program here (all but its main).
#include "../../intro/assets.cpp"
#include "../../intro/effects.cpp"
#include "../../intro/fades.cpp"
#include "../../intro/intro.cpp"
#include "../../intro/intro_mode.cpp"
#include "../../intro/letter_shapes.cpp"
#include "../../intro/pictures.cpp"
#include "../../intro/scroller.cpp"
