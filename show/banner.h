// State of the name banner: the player's name scrolls in from the right and
// fades out (phase 0), its letters bounce while fading back in (1), fly into a
// centred line and dim (2), and the cycle restarts (3).
#pragma once

constexpr int BannerLetters = 10;

extern int BannerPhase;    // 0 scroll-in, 1 bounce, 2 converge, 3 restart
extern int BannerCounter;  // frames counted in phases 1 and 2
extern float BannerFade;   // the letters' brightness, 0..10
extern float BannerScroll; // how far the name has scrolled in, in pixels
extern int BannerFps;      // frames per second measured in the bounce, at least 1
extern int LetterX[BannerLetters], LetterY[BannerLetters];
// Phase 1: each letter's direction (+1 or -1 per axis); phase 2: its offset
// towards its place in the line.
extern int LetterDX[BannerLetters], LetterDY[BannerLetters];

// trunc(1 / frameDelta) in double precision, at least 1 and at most 1000000;
// the previous value when frameDelta is 0 (two frames within one tick).
int FrameRate(float frameDelta, int previous);

// The banner's first frame: LoadBannerPictures, then StartBanner.
void SetUpBanner();
// The fade tiles, the letters and the digits.
void LoadBannerPictures();
// The name from the save file, the sparkles, phase 0.
void StartBanner();
// One step of the current phase with n letters of PlayerName.
void StepBanner(int n);
