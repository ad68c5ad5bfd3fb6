// The button handling every menu shares (main menu, options, level select, how-to-play,
// credits, the pause overlay, the result screen). Each frame a screen calls UpdatePointer;
// a frame in which the mouse was used (gPointerActive) runs only its pointer handling,
// any other frame only its key handling. A button is an instance whose two-frame picture
// holds its normal look on the left and its highlighted look on the right.
#pragma once

#include "Background.h"
#include "GameObject.h"
#include "Particles.h"

// The one face of every text the game writes (the menus' pictures are drawn in it too).
inline const char* const kMenuFont = "Play";

// Text in that face at its desktop size, and while touch is in use at the size a phone's
// screen needs: 12 CSS px on a phone 390 px tall showing the 720-unit window.
inline const int kTouchTextSize = 23;
struct MenuText {
  int font, touchFont, size;
};
MenuText MenuTextLoad(int size);
void MenuTextUnload(MenuText* text);
// The font and its height for the device in use.
int MenuTextFont(const MenuText& text);
int MenuTextSize(const MenuText& text);
// Prints a line of that text centred on x, its baseline at y (world units).
void MenuPrintCentred(const MenuText& text, int x, int y, float r, float g, float b,
                      const char* line);

// Pointer movement plays the hover sound at most every other frame, on every screen with
// buttons; a screen's Init lets the next one play at once.
void MenuHoverSoundReset();

// Where a screen's stars go. origin is added to the pointer: (0, 0) on the menu screens,
// the camera position for menus drawn over a level.
struct MenuStars {
  Particle* pool;
  unsigned* cursor;
  int capacity;
  float originX, originY;
};

// One choice on a page. It answers to the pointer over `instance` or over either of `alsoHit`
// (an options row: its label and both check boxes). A locked button counts as under the pointer
// but is never selected and emits no stars.
struct MenuButton {
  int id;
  ObjectInstance* instance;
  ObjectInstance* alsoHit[2];
  bool locked;
};

// A page of buttons and its selection. previous is the selection at the end of the last
// pointer frame; the hover sound compares against it.
struct MenuPage {
  MenuButton* buttons;  // in the screen's order
  int count;
  int none;             // the selection value meaning nothing is selected
  int selection;
  int previous;
  // The menus sound for every button the pointer newly selects; the result screen sounds
  // only when the pointer comes onto its buttons from outside them all.
  bool soundOncePerVisit;
};

void MenuPageInit(MenuPage* page, MenuButton* buttons, int count, int none, int selection,
                  bool soundOncePerVisit = false);
// Pointer frame: stars under the pointer, the selection follows the pointer, the hover sound
// once per newly entered button. Returns the id of the button clicked (left button triggered
// while the pointer is over the selected button), else none.
int  MenuPagePointer(MenuPage* page, const MenuStars* stars);
// Key frame, Up and Down: one step against or along cycle (from none to cycle[0]) with the
// hover sound. Returns true when one of the two keys was handled.
bool MenuPageCycleKeys(MenuPage* page, const int* cycle, int count);
// Key frame of a Yes/No dialog: Left selects yes, Right selects no, each with the hover sound
// and only when it changes the selection. Returns true when it did.
bool MenuPageYesNoKeys(MenuPage* page, int yes, int no);
// The quit question every screen asks (main menu, pause, result screen), one frame of it: a
// click on Yes or No, Left and Right between them, Enter on the selected one. Returns the
// button answered (yes or no), MENU_QUESTION_CLOSED for Escape, else the page's none.
enum { MENU_QUESTION_CLOSED = -2 };
int MenuQuestionUpdate(MenuPage* page, const MenuStars* stars, int yes, int no);
// The options page the options screen and the pause both show: its rows' ids on that page.
struct MenuOptionsRows {
  int fullScreen, mute, music, effects, back, controls, assist;
  int remember = -1;  // the REMEMBER PROGRESS row, above the others; -1 where there is none
};
// One frame of it: the pointer, Up and Down through the rows, Left and Right on a volume (or
// along the bottom row: Back, Assist, Controls), Enter. The settings rows change their setting
// here. Returns back, controls or assist when chosen, MENU_OPTIONS_LEFT for Escape or
// Backspace, else the page's none.
enum { MENU_OPTIONS_LEFT = -3 };
int MenuOptionsUpdate(MenuPage* page, const MenuStars* stars, const MenuOptionsRows& rows);
// A page another screen shows over its own backdrop (the controls page, the assist page), one
// frame of it: the pointer, Up and Down along `cycle`, Escape or Backspace, Enter. Returns the
// row a click or Enter chose, MENU_OPTIONS_LEFT for Escape or Backspace, else the page's none.
// `keysLeft`, when given, tells whether the frame is a key frame that none of these keys took,
// for the page's own keys.
int MenuOverPageUpdate(MenuPage* page, const MenuStars* stars, const int* cycle, int count,
                       bool* keysLeft = nullptr);
// Such a page placed at (dx, dy) (the camera, over a level): every slot at its own size, the
// selected button 1.2 times larger.
void MenuOverPagePlace(MenuPage* page, ObjectInstance* pool, int slots, float dx, float dy);
// Every button's instance drawn at its own size, the selected one `factor` times larger,
// placed at pos + (dx, dy).
void MenuPageTransforms(MenuPage* page, float factor, float dx, float dy);

// A screen with a single Back button (how-to-play, credits, the pause overlay's help page).
struct MenuBackButton {
  ObjectInstance* instance;
  int id;
  int none;
  int selection;
  bool chosenByKey;  // an arrow key has selected Back; more arrows do nothing
};

void MenuBackButtonInit(MenuBackButton* back, ObjectInstance* instance, int id, int none);
// One frame's pointer or key handling. Returns true when Back's action is to run: a click on
// it, Enter while it is selected, Escape or Backspace.
bool MenuBackButtonUpdate(MenuBackButton* back, const MenuStars* stars);

// Key frame of a page with volume rows: Left and Right on the selected row turn its volume
// down and up, with the hover sound. Returns true when they did.
bool MenuPageVolumeKeys(const MenuPage* page, int musicRow, int effectsRow);
// gSoundMouse at 0.1 (0 while muted).
void MenuPlayHoverSound();
// Two stars at the pointer (plus origin) with a jitter of up to 5 units and a random velocity.
void MenuEmitStars(const MenuStars* stars);
// A button's transform: its size, times factor when selected, at pos + (dx, dy).
void MenuSetButtonTransform(ObjectInstance* instance, bool selected, float factor, float dx,
                            float dy);
// One slot as the menus draw it: textured, the highlighted right half when lit, tint alpha
// `alpha`. An untextured archetype shows as black, which is what the dark overlays rely on.
void MenuDrawInstance(const ObjectInstance* instance, bool lit, float alpha);
// The active slots in slot order, lit when their type is one of `lit`; the slot of type
// dimType (a dark overlay, -1 for none) drawn at alpha 0.9.
void MenuDrawPool(const ObjectInstance* pool, int capacity, const int* lit, int litCount,
                  int dimType);
// The same, for a pool whose first stillSlots slots usually stay as they are from frame to
// frame: the picture drawn up to them is the screen's keep point (KVGfxScreenCopyKeep).
void MenuDrawPoolOverStill(const ObjectInstance* pool, int capacity, int stillSlots,
                           const int* lit, int litCount, int dimType);

// What a menu screen holds right now, for tests.
struct MenuScreenView {
  const ObjectInstance* pool;
  int poolCapacity;
  const Particle* stars;
  int starCapacity;
  int selection;
  int dialogSelection;  // the main menu's quit dialog
  bool dialogOpen;
};

MenuScreenView MainMenuView();
MenuScreenView OptionsView();
MenuScreenView LevelSelectView();
MenuScreenView HowToPlayView();
MenuScreenView CreditsView();
