#include "intro/intro.h"

#include "intro/assets.h"
#include "intro/intro_mode.h"

namespace vx::intro {

namespace {

constexpr uint16_t kPicMask = 0x21, kKeyboardData = 0x60;
// Keyboard and lines 3-6 masked; the timer and the cascade stay on.
constexpr uint8_t kIntroInterruptMask = 0x7A;

}  // namespace

void startIntro(Machine& pc, IntroState& intro) {
    intro = IntroState{};
    intro.fade.stored = introPalette();
    intro.fade.fadeIn.fill(0);
    setIntroMode(pc);
    setPalette(pc, intro.fade.fadeIn);
    drawIntroLogo(pc);
    setSplitScreen(pc);
    pc.out(kPicMask, kIntroInterruptMask);  // keys now only reach port 60h
}

bool introFrame(Machine& pc, IntroState& intro) {
    FadeState& fade = intro.fade;
    swayLogo(pc, intro.fx);
    if (fade.level < kFadeSteps && !fade.exiting) {
        fadeInStep(pc, fade);
        ++fade.level;
    }
    if (fade.exiting) {
        --fade.level;
        fadeOutStep(pc, fade);
    }
    selectPlanePair(pc, intro.fx);
    drawPlasma(pc, intro.fx);
    drawBars(pc, intro.fx);
    textFrame(pc, intro.text);
    if (intro.fx.stampFrames < kStampFrames) {
        drawCreditStamp(pc);
        ++intro.fx.stampFrames;
    }
    // Closing the window and a termination signal count as Escape, so the
    // host can end the intro too.
    const bool escape = pc.in(kKeyboardData) == kEscapeMake;
    const bool closing = pc.takeCloseRequest() || pc.quitRequested();
    if ((escape || closing) && !fade.exiting)
        fade.exiting = true;
    return fade.level >= 1;
}

void endIntro(Machine& pc) {
    pc.out(kPicMask, 0x00);
    pc.vga.setMode(0x03);
    pc.dos.printString(exitText());
}

}  // namespace vx::intro

namespace vx {

int runIntro(Machine& pc) {
    intro::IntroState state;
    intro::startIntro(pc, state);
    while (intro::introFrame(pc, state)) {
    }
    intro::endIntro(pc);
    pc.dos.terminate(0);
}

}  // namespace vx
