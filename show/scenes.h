// The saver's two scenes, run by the main loop by number: scene 1 prepares
// (or, in configure mode, opens the About box), scene 5 is the name banner.
#pragma once

// Object number of the screen-sized work object made by scene 1.
extern int WorkObject;

// Scene 1, every frame while it is current.
void SetupScene();
// Scene 5: one frame of the name banner, ending with elDraw::Flip.
void BannerScene();
// The scene by its number, as the main loop calls it once per frame: 1 and 5;
// any other number runs nothing.
void RunSaverScene(int sceneId);
