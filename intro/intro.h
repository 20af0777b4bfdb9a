#pragma once
#include "intro/effects.h"
#include "intro/fades.h"
#include "intro/scroller.h"
#include "platform/machine.h"

namespace vx::intro {

constexpr uint8_t kFadeSteps = 64;
constexpr uint8_t kStampFrames = 200;
constexpr uint8_t kEscapeMake = 0x01;

struct IntroState {
    EffectState fx;
    ScrollerState text;
    FadeState fade;
};

// Screen, black palette, logo and split; the keyboard interrupt masked.
void startIntro(Machine& pc, IntroState& intro);
// One displayed frame; false once the fade-out has reached black.
bool introFrame(Machine& pc, IntroState& intro);
// Interrupts back, text mode, the advertisement on the console.
void endIntro(Machine& pc);

}  // namespace vx::intro

namespace vx {

// The whole program: start, frames until Escape has faded out, exit code 0.
int runIntro(Machine& pc);

}  // namespace vx
