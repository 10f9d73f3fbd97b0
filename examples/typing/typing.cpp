// typing: letters fall in ten lanes; type each one before it lands. Three
// letters on the ground end the game. A game on the el library, built from
// the installed package alone: the library's start and main loop run the
// game's scenes; the drop and the ground are objects drawn once and put with
// their colour key; the software blitters tint the drops that come close to
// the ground and fade the ones that were typed; the proportional sprite font
// writes the letters and the score; a hit plays a sound effect over a MIDI
// piece; the doors of a transition close on the game and open on its end.
// Escape ends the program; a joystick's first button types the lowest letter.
// Keys are taken from the window procedure as they come, so that a quick tap
// between two frames is not lost.
//
// Every event is reported on standard output, one line each, for tests and
// for watching a headless run. FRAME is the number of the frame the game
// draws, from 1 (while the first round lasts, the number of its recording):
//   spawn FRAME LETTER LANE          a letter starts falling in lane 0..9
//   hit FRAME LETTER LANE SCORE      it was typed
//   land FRAME LETTER LANE LIVES     it reached the ground
//   over FRAME SCORE                 the last life is gone
#include <el/el.h>

#include <cstdio>

namespace {

constexpr int Lanes = 10, LaneWidth = 64;
constexpr int DropSize = 48;
constexpr int GroundTop = 400, GroundHeight = 16;  // below the ground: the score line
constexpr int ScoreTop = 424;
constexpr int MaxDrops = 40;
constexpr int PlayScene = 2, OverScene = 3;
constexpr float PopSeconds = 0.25f, FlashSeconds = 0.3f;

struct Drop {
    bool Falling = false;
    char Letter = 0;
    int Lane = 0;
    float Y = 0;    // top edge; it lands when it reaches GroundTop
    float Pop = 0;  // seconds left of the fading picture of a typed drop
};

struct Round {
    Drop Drops[MaxDrops];
    float Elapsed = 0;  // seconds of play
    float NextSpawn = 0.5f;
    float Flash = 0;    // seconds left of the red ground after a landing
    int Score = 0;
    int Lives = 3;
};

Round Game;
long FrameCount = 0;
int DropObject = 0, GroundObject = 0, HitSound = 0;
char Typed[16];  // keys pressed since the last frame
int TypedCount = 0;

int DropX(const Drop& d) { return d.Lane * LaneWidth + (LaneWidth - DropSize) / 2; }

// The width of a text in PropFont's proportional mode.
int TextWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z') width += PropLetterEdges[*p - 'A' + 1] - PropLetterEdges[*p - 'A'];
        else if (*p >= ',' && *p <= '?') width += PropPunctuationEdges[*p - ',' + 1] - PropPunctuationEdges[*p - ','];
        else width += 20;
    }
    return width;
}

void Write(int x, int y, const char* text) { PropFont(x, y, text, 31, 0); }
void WriteCentred(int y, const char* text) { Write((640 - TextWidth(text)) / 2, y, text); }

// The pictures, drawn with the shape operations on the back buffer and taken
// into objects; their black is the colour key.
void MakePictures() {
    elDraw::ClearScreen();
    elDraw::DrawBox(0, 0, DropSize, DropSize, RGB(225, 225, 225), RGB(255, 255, 255), 3);
    for (int corner = 0; corner < 4; ++corner) {  // rounded corners: black, so transparent
        const int x = corner % 2 ? DropSize - 4 : 0, y = corner / 2 ? DropSize - 4 : 0;
        elDraw::ClearRect(x, y, x + 4, y + 4);
    }
    DropObject = elDraw::CreateObject(DropSize, DropSize, 2);
    elDraw::GrabScreen(DropObject, 0, 0, DropSize, DropSize);
    elDraw::DrawBox(0, 100, 640, 100 + GroundHeight, RGB(70, 120, 60), RGB(150, 200, 120), 2);
    GroundObject = elDraw::CreateObject(640, GroundHeight, 2);
    elDraw::GrabScreen(GroundObject, 0, 100, 640, 100 + GroundHeight);
    elDraw::ClearScreen();
}

// Scene 1: pictures, font, sound and music, the transition's settings; then play.
void SetupScene() {
    MakePictures();
    PropFontObject = elDraw::LoadObject("propfont.bmp", 2);
    HitSound = elSound::LoadObject("sample.wav", 4);
    elSound::SetVolume(HitSound, -6, -1);  // -6 dB: two hits at once over the music stay clear of clipping
    elSound::PlayMidi("sample.mid");  // from the start again at every end
    // Doors of black (object 1) close over the last frame of the game and
    // open on the next scene.
    elDraw::ClearObject(1);
    elDraw::Transition.Style = 9;
    elDraw::Transition.Steps = 10;
    Host.SceneId = PlayScene;
}

void Spawn() {
    for (Drop& d : Game.Drops) {
        if (d.Falling || d.Pop > 0) continue;
        d = Drop{true, char('A' + elSystem::Random() % 26), elSystem::Random() % Lanes, -DropSize, 0};
        std::printf("spawn %ld %c %d\n", FrameCount, d.Letter, d.Lane);
        return;
    }
}

// The lowest falling drop with that letter, or with any letter for 0; null if none.
Drop* Lowest(char letter) {
    Drop* found = nullptr;
    for (Drop& d : Game.Drops)
        if (d.Falling && (letter == 0 || d.Letter == letter) && (!found || d.Y > found->Y)) found = &d;
    return found;
}

void Hit(Drop& d) {
    d.Falling = false;
    d.Pop = PopSeconds;
    Game.Score += 10;
    elSound::Play(HitSound, -1);
    std::printf("hit %ld %c %d %d\n", FrameCount, d.Letter, d.Lane, Game.Score);
}

void Land(Drop& d) {
    d.Falling = false;
    Game.Flash = FlashSeconds;
    Game.Lives -= 1;
    std::printf("land %ld %c %d %d\n", FrameCount, d.Letter, d.Lane, Game.Lives);
    if (Game.Lives == 0) {
        std::printf("over %ld %d\n", FrameCount, Game.Score);
        elDraw::FadeOut();  // the loop presents the doors, then runs the next scene
        Host.NextScene = OverScene;
    }
}

// The letters typed since the last frame, and the joystick's first button as
// an edge (1: pressed since the last reading).
void ReadKeys() {
    for (int i = 0; i < TypedCount; ++i) {
        Drop* d = Typed[i] >= 'A' && Typed[i] <= 'Z' ? Lowest(Typed[i]) : nullptr;
        if (d) Hit(*d);
    }
    Drop* d = elInput::JoyButtonState(0, 1) == KEY_PRESSED ? Lowest(0) : nullptr;
    if (d) Hit(*d);
}

void Move(float seconds) {
    Game.Elapsed += seconds;
    const float speed = 60 + 2 * Game.Elapsed;  // pixels per second, faster as time goes on
    if (Game.Elapsed >= Game.NextSpawn) {
        Spawn();
        const float gap = 0.9f - 0.005f * Game.Elapsed;
        Game.NextSpawn += gap > 0.35f ? gap : 0.35f;
    }
    for (Drop& d : Game.Drops) {
        if (d.Pop > 0) d.Pop -= seconds;
        if (!d.Falling) continue;
        d.Y += speed * seconds;
        if (d.Y + DropSize >= GroundTop && Game.Lives > 0) Land(d);
    }
    if (Game.Flash > 0) Game.Flash -= seconds;
}

void DrawDrop(const Drop& d) {
    const int x = DropX(d), y = int(d.Y);
    if (!d.Falling) {
        elDraw::PutAlpha(x, y, d.Pop / PopSeconds, DropObject, 0, 0, DropSize, DropSize);
        return;
    }
    // Blue high up, turning red over the last 200 pixels.
    float near = (d.Y - (GroundTop - DropSize - 200)) / 200;
    near = near < 0 ? 0 : near;
    elDraw::PutBrightRGB(x, y, 0.45f + 0.55f * near, 0.7f - 0.4f * near, 1 - 0.7f * near, DropObject, 0,
                         0, DropSize, DropSize);
    const char letter[2] = {d.Letter, 0};
    FadeLevel = 1.5f;  // dark letters: the glyphs through the brightness blit
    Write(x + (DropSize - TextWidth(letter)) / 2, y + 2, letter);
}

void DrawScore() {
    char text[32];
    std::snprintf(text, sizeof text, "SCORE %d", Game.Score);
    Write(16, ScoreTop, text);
    std::snprintf(text, sizeof text, "LIVES %d", Game.Lives);
    Write(640 - 16 - TextWidth(text), ScoreTop, text);
}

// Scene 2: one frame of play.
void Play() {
    if (Host.SceneChanged) {
        Game = Round{};
        TypedCount = 0;
        elDraw::FadeIn();
    }
    ++FrameCount;
    ReadKeys();
    TypedCount = 0;
    Move(elSystem::FrameDelta);
    elDraw::ClearScreen();
    if (Game.Flash > 0) elDraw::PutBrightRGB(0, GroundTop, 1, 0.25f, 0.2f, GroundObject, 0, 0, 640, GroundHeight);
    else elDraw::Put(0, GroundTop, GroundObject, 0, 0, 640, GroundHeight);
    for (const Drop& d : Game.Drops)
        if (d.Falling || d.Pop > 0) DrawDrop(d);
    DrawScore();
    std::fflush(stdout);
    elDraw::Flip();
}

// Scene 3: the score, until Space (or the joystick's first button) starts again.
void GameOver() {
    if (Host.SceneChanged) {
        TypedCount = 0;  // nothing typed during the doors counts
        elDraw::FadeIn();
    }
    ++FrameCount;
    bool again = elInput::JoyButtonState(0, 1) == KEY_PRESSED;
    for (int i = 0; i < TypedCount; ++i) again = again || Typed[i] == VK_SPACE;
    TypedCount = 0;
    if (again) Host.SceneId = PlayScene;
    elDraw::ClearScreen();
    PropFontScale = 60;  // 60 pixels high, at a pitch of 52
    PropFont((640 - 9 * 52) / 2, 120, "GAME OVER", 9, 52);
    char text[32];
    std::snprintf(text, sizeof text, "SCORE %d", Game.Score);
    WriteCentred(260, text);
    WriteCentred(340, "SPACE: AGAIN");
    // Japanese text: the library takes Shift-JIS, which elSystem::Sjis makes
    // of the UTF-8 literal while the game compiles.
    elDraw::BeginText(1, 20, 0, 0, 0, 0);
    elDraw::TextColor(RGB(160, 200, 255), 0, 1);
    elDraw::TextBox(0, 400, 640, 430, elSystem::Sjis(u8"スペースキーでもう一度"), 1);
    elDraw::EndText();
    elDraw::Flip();
}

void Scene(int scene) {
    switch (scene) {
    case 1: SetupScene(); break;
    case PlayScene: Play(); break;
    case OverScene: GameOver(); break;
    default: break;
    }
}

// Key presses (not their repeats) for the scenes, Escape to end; every message
// then goes on to the library's window procedure.
LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool repeat = lParam & (LPARAM(1) << 30);
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) elSystem::Quit();
    else if (message == WM_KEYDOWN && !repeat && TypedCount < int(sizeof Typed)) Typed[TypedCount++] = char(wParam);
    return WindowProc(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {
    if (!elSystem::StartProgram(instance, commandLine, showCommand,
                                {.Title = elSystem::Sjis(u8"TYPING タイピング"),
                                 .Scene = Scene,
                                 .WindowProcedure = GameWindowProc}))
        return 1;
    return elSystem::RunMessageLoop();
}

// The platform reads its options (--video, --frames, --tick, --record,
// --input, --audio, ...) and calls WinMain with the rest. --help and
// --version, and every message, are the game's own.
int main(int argc, char** argv) {
    return pf::RunProgram(
        argc, argv, WinMain,
        {.name = "typing",
         .version = "1.0",
         .usage = "usage: typing [options]\n"
                  "  letters fall: type each one before it lands; Escape ends\n"});
}
