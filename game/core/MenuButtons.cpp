/*
 * Turns pointer and key input into a selected button and a chosen id, and draws menus with the
 * selection enlarged or lit. A page is set up once; then each update moves its selection and
 * returns the id chosen in that step, or the page's none. The transforms are set from the
 * selection, so they belong after the update, and drawing uses them. While the pointer is active
 * the updates leave the keys unread. One hover-sound flag is shared by the pages and the single
 * Back button, so it carries over from one screen to the next.
 */
#include "MenuButtons.h"

#include <cmath>

#include "Audio.h"
#include "Background.h"
#include "KVFrameRateController.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "Pointer.h"
#include "Settings.h"

// Set when pointer movement has just played the hover sound, so that two hover sounds never
// start on consecutive frames. Shared by all menu screens and the in-level menus.
static bool gHoverSoundPlayed = false;

// For a change of screen: a flag left set by a button on the old one would silence the first hover
// on the new one.
void MenuHoverSoundReset() { gHoverSoundPlayed = false; }

// Both fonts are made at once, so a change between mouse and touch in mid-menu loads nothing. Pair
// with MenuTextUnload.
MenuText MenuTextLoad(int size) {
  return MenuText{KVGfxCreateFont(kMenuFont, size, true, false),
                  KVGfxCreateFont(kMenuFont, kTouchTextSize, true, false), size};
}

void MenuTextUnload(MenuText* text) {
  KVGfxDestroyFont(text->font);
  KVGfxDestroyFont(text->touchFont);
  text->font = text->touchFont = -1;
}

// Asked afresh on each call because the player may switch to touch at any time. Font and size test
// the same condition, so within a step they agree.
int MenuTextFont(const MenuText& text) { return KVInputTouchInUse() ? text.touchFont : text.font; }
int MenuTextSize(const MenuText& text) { return KVInputTouchInUse() ? kTouchTextSize : text.size; }

// x is the middle of the line. A text 101 units wide at x = 640 moves left by 50, the half unit
// cut off, and starts at 590. The line goes through "%s", so a percent sign in it prints as
// itself.
void MenuPrintCentred(const MenuText& text, int x, int y, float r, float g, float b,
                      const char* line) {
  const int font = MenuTextFont(text);
  KVGfxPrint(font, "%s", x - (int)(KVGfxTextWidth(font, line) / 2.0f), y, r, g, b, line);
}

void MenuPlayHoverSound() { AudioPlay(gSoundMouse, 0.1f, false); }

// Emits one star per call. Taking 5 from the 10-unit scatter centres it on the pointer, and the
// origin shifts pointer coordinates to where the menu lies.
void MenuEmitStars(const MenuStars* stars) {
  const float x = stars->originX + (float)gPointerX + KVRandFloat() * 10.0f - 5.0f;
  const float y = stars->originY + (float)gPointerY + KVRandFloat() * 10.0f - 5.0f;
  const KVVec2 v = RandomParticleVelocity();
  EmitParticles(stars->pool, stars->cursor, stars->capacity, x, y, v.x, v.y);
}

void MenuSetButtonTransform(ObjectInstance* instance, bool selected, float factor, float dx,
                            float dy) {
  SetOffsetScaledTransform(instance, selected ? factor : 1.0f, dx, dy);
}

// The button array is kept by pointer, not copied, so it must outlive the page. With previous
// equal to selection, a page that opens with the pointer on its selected button stays silent,
// unless soundOncePerVisit is set.
void MenuPageInit(MenuPage* page, MenuButton* buttons, int count, int none, int selection,
                  bool soundOncePerVisit) {
  page->buttons = buttons;
  page->count = count;
  page->none = none;
  page->selection = selection;
  page->previous = selection;
  page->soundOncePerVisit = soundOncePerVisit;
}

// Every part is asked, so each keeps its box fresh.
// On a phone the 720-unit picture can be 390 CSS pixels tall: a finger needs 44 of them, which
// are 84 units. While touch is in use a button answers within that much around its centre,
// its picture as it was.
static const float kTouchTarget = 84.0f;

// The larger of picture and target counts on each axis, so a button is never narrowed. One of 200
// x 40 units answers within 100 units sideways and 42 up or down. It measures from pos and scale,
// so the enlargement of a selected button does not count here.
static bool IsPointerOverForTouch(ObjectInstance* instance) {
  if (IsPointerOver(instance)) return true;
  if (!KVInputTouchInUse()) return false;
  const float halfW = fmaxf(instance->scale.x, kTouchTarget) * 0.5f;
  const float halfH = fmaxf(instance->scale.y, kTouchTarget) * 0.5f;
  const float x = (float)gPointerX - instance->pos.x, y = (float)gPointerY - instance->pos.y;
  return fabsf(x) < halfW && fabsf(y) < halfH;
}

// Null entries in alsoHit are unused places. The extra parts answer only within their own box,
// without the margin for touch.
static bool IsPointerOverButton(MenuButton* button) {
  bool over = IsPointerOverForTouch(button->instance);
  for (ObjectInstance* part : button->alsoHit) {
    if (part && IsPointerOver(part)) over = true;
  }
  return over;
}

int MenuPagePointer(MenuPage* page, const MenuStars* stars) {
  bool overAny = false;
  for (int i = 0; i < page->count; ++i) {
    MenuButton* button = &page->buttons[i];
    if (!IsPointerOverButton(button)) continue;
    overAny = true;
    // A locked button counts as being under the pointer, so the old selection stays instead of
    // falling to none, but it emits no stars and is not selected. Where boxes overlap, the later
    // button in the array wins.
    if (button->locked) continue;
    MenuEmitStars(stars);
    page->selection = button->id;
  }
  if (!overAny) page->selection = page->none;

  // Without soundOncePerVisit a change of selection sounds, and a step at rest clears the flag for
  // the next change. With it nothing counts as resting: the flag stays set until the pointer is
  // off all buttons, so sliding straight from one to its neighbour is silent.
  const bool resting = !page->soundOncePerVisit && page->selection == page->previous;
  if (!overAny || resting) {
    gHoverSoundPlayed = false;
  } else if (!gHoverSoundPlayed) {
    MenuPlayHoverSound();
    gHoverSoundPlayed = true;
  }
  page->previous = page->selection;

  // A click acts only on the selected button, and only while the pointer is over it.
  if (!KVInputCheckTriggered(KV_VK_LBUTTON)) return page->none;
  // The selection was brought up to date above in this same call, so a tap that comes with no
  // hover before it still acts.
  for (int i = 0; i < page->count; ++i) {
    MenuButton* button = &page->buttons[i];
    if (button->id == page->selection && IsPointerOverButton(button)) return button->id;
  }
  return page->none;
}

// Returns true when it used a key, so that the caller reads no others in that step. The cycle
// needs at least one id.
bool MenuPageCycleKeys(MenuPage* page, const int* cycle, int count) {
  int step;
  if (KVInputCheckTriggered(KV_VK_UP)) {
    // Going up is going forward by count - 1, which keeps the remainder from turning negative:
    // from place 0 of 5, (0 + 4) % 5 is 4, the last.
    step = count - 1;
  } else if (KVInputCheckTriggered(KV_VK_DOWN)) {
    step = 1;
  } else {
    return false;
  }
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (cycle[i] == page->selection) at = i;
  }
  // A selection outside the cycle, such as none, goes to the first entry for either key.
  page->selection = at < 0 ? cycle[0] : cycle[(at + step) % count];
  MenuPlayHoverSound();
  return true;
}

// A step that moves the selection returns none, so Return pressed in that same step does not
// confirm the answer just reached. Return with nothing selected gives the page's none.
int MenuQuestionUpdate(MenuPage* page, const MenuStars* stars, int yes, int no) {
  if (gPointerActive) return MenuPagePointer(page, stars);
  if (MenuPageYesNoKeys(page, yes, no)) return page->none;
  if (KVInputCheckTriggered(KV_VK_ESCAPE)) return MENU_QUESTION_CLOSED;
  if (KVInputCheckTriggered(KV_VK_RETURN)) return page->selection;
  return page->none;
}

// Back, Assist and Controls share the bottom row: Left and Right go along it, and from
// elsewhere Left picks Back and Right Controls.
static bool BottomRowKeys(MenuPage* page, const MenuOptionsRows& rows) {
  const int row[] = {rows.back, rows.assist, rows.controls};
  int at = -1;
  for (int i = 0; i < 3; ++i)
    if (page->selection == row[i]) at = i;
  const int by = KVInputCheckTriggered(KV_VK_RIGHT) ? 1 : KVInputCheckTriggered(KV_VK_LEFT) ? -1 : 0;
  if (!by) return false;
  const int to = at < 0 ? (by < 0 ? 0 : 2) : at + by;
  // The row does not wrap. Right on Controls gives 3, and false leaves both the selection and the
  // key press untouched.
  if (to < 0 || to > 2) return false;
  page->selection = row[to];
  MenuPlayHoverSound();
  return true;
}

int MenuOverPageUpdate(MenuPage* page, const MenuStars* stars, const int* cycle, int count,
                       bool* keysLeft) {
  // Cleared before the early returns, so it ends true only when the keys are in use and none of
  // those read here was pressed; the caller may then read further keys. Null is allowed.
  if (keysLeft) *keysLeft = false;
  if (gPointerActive) return MenuPagePointer(page, stars);
  if (MenuPageCycleKeys(page, cycle, count)) return page->none;
  if (KVInputCheckTriggered(KV_VK_BACK) || KVInputCheckTriggered(KV_VK_ESCAPE)) return MENU_OPTIONS_LEFT;
  if (KVInputCheckTriggered(KV_VK_RETURN)) return page->selection;
  if (keysLeft) *keysLeft = true;
  return page->none;
}

// Every slot gets its plain size first, then the page's buttons are placed again with the selected
// one enlarged. The other way round the enlargement would be overwritten.
void MenuOverPagePlace(MenuPage* page, ObjectInstance* pool, int slots, float dx, float dy) {
  for (int i = 0; i < slots; ++i) SetOffsetScaledTransform(&pool[i], 1.0f, dx, dy);
  MenuPageTransforms(page, 1.2f, dx, dy);
}

int MenuOptionsUpdate(MenuPage* page, const MenuStars* stars, const MenuOptionsRows& rows) {
  int chosen = page->none;
  if (gPointerActive) {
    chosen = MenuPagePointer(page, stars);
  } else {
    const int withRemember[] = {rows.remember, rows.fullScreen, rows.mute,
                                rows.music,    rows.effects,    rows.back};
    const int without[] = {rows.fullScreen, rows.mute, rows.music, rows.effects, rows.back};
    // A negative remember id means that the page has no such row, and the cycle is then one
    // shorter.
    const bool remembers = rows.remember >= 0;
    // The order matters for Left and Right: on a volume row they must change the volume before
    // BottomRowKeys can take them as a jump to Back or Controls.
    if (MenuPageCycleKeys(page, remembers ? withRemember : without, remembers ? 6 : 5) ||
        MenuPageVolumeKeys(page, rows.music, rows.effects) || BottomRowKeys(page, rows)) {
      return page->none;
    }
    if (KVInputCheckTriggered(KV_VK_BACK) || KVInputCheckTriggered(KV_VK_ESCAPE)) {
      return MENU_OPTIONS_LEFT;
    }
    if (KVInputCheckTriggered(KV_VK_RETURN)) chosen = page->selection;
  }
  if (chosen == rows.fullScreen) {
    ToggleFullScreen();
  } else if (chosen == rows.mute) {
    ToggleMute();
  } else if (chosen == rows.music) {
    StepVolume(&gMusicVolume, 1, true);
  } else if (chosen == rows.effects) {
    StepVolume(&gEffectsVolume, 1, true);
  } else if (chosen == rows.remember && rows.remember >= 0) {
    // The second half of the test matters when none is negative too: an idle step would otherwise
    // match the absent row and flip the setting.
    gRememberProgress = !gRememberProgress;
  } else {
    // Rows not handled here, Back, Assist and Controls among them, are the caller's to act on, as
    // is none.
    return chosen;
  }
  return page->none;
}

// False when neither volume row is selected, which leaves Left and Right free for other uses.
bool MenuPageVolumeKeys(const MenuPage* page, int musicRow, int effectsRow) {
  int* volume = page->selection == musicRow     ? &gMusicVolume
                : page->selection == effectsRow ? &gEffectsVolume
                                                : nullptr;
  if (!volume) return false;
  const int by = KVInputCheckTriggered(KV_VK_LEFT) ? -1 : KVInputCheckTriggered(KV_VK_RIGHT) ? 1 : 0;
  if (!by) return false;
  StepVolume(volume, by, false);
  MenuPlayHoverSound();
  return true;
}

// Left goes to yes and Right to no. A press towards the answer already selected is not used and
// makes no sound; with neither selected, either key picks its own side.
bool MenuPageYesNoKeys(MenuPage* page, int yes, int no) {
  if (KVInputCheckTriggered(KV_VK_LEFT) && page->selection != yes) {
    page->selection = yes;
  } else if (KVInputCheckTriggered(KV_VK_RIGHT) && page->selection != no) {
    page->selection = no;
  } else {
    return false;
  }
  MenuPlayHoverSound();
  return true;
}

void MenuPageTransforms(MenuPage* page, float factor, float dx, float dy) {
  for (int i = 0; i < page->count; ++i) {
    MenuButton* button = &page->buttons[i];
    MenuSetButtonTransform(button->instance, button->id == page->selection, factor, dx, dy);
  }
}

void MenuBackButtonInit(MenuBackButton* back, ObjectInstance* instance, int id, int none) {
  back->instance = instance;
  back->id = id;
  back->none = none;
  back->selection = none;
  back->chosenByKey = false;
}

// Returns true in the step the player leaves by the button. The hover sound plays once per visit,
// as the flag is cleared only when the pointer moves off.
bool MenuBackButtonUpdate(MenuBackButton* back, const MenuStars* stars) {
  if (gPointerActive) {
    const bool over = IsPointerOverForTouch(back->instance);
    if (over) {
      MenuEmitStars(stars);
      back->selection = back->id;
      if (!gHoverSoundPlayed) {
        MenuPlayHoverSound();
        gHoverSoundPlayed = true;
      }
    } else {
      gHoverSoundPlayed = false;
      back->selection = back->none;
      // Lets an arrow key select the button again, with its sound, after the pointer has been
      // elsewhere.
      back->chosenByKey = false;
    }
    return over && KVInputCheckTriggered(KV_VK_LBUTTON);
  }
  const bool arrow = KVInputCheckTriggered(KV_VK_UP) || KVInputCheckTriggered(KV_VK_DOWN) ||
                     KVInputCheckTriggered(KV_VK_LEFT) || KVInputCheckTriggered(KV_VK_RIGHT);
  // The first arrow press only selects. Later ones fall through and change nothing, as there is no
  // other button to go to.
  if (!back->chosenByKey && arrow) {
    back->selection = back->id;
    back->chosenByKey = true;
    MenuPlayHoverSound();
    return false;
  }
  // Return needs the button selected; the other two keys leave without that.
  return (KVInputCheckTriggered(KV_VK_RETURN) && back->selection == back->id) ||
         KVInputCheckTriggered(KV_VK_ESCAPE) || KVInputCheckTriggered(KV_VK_BACK);
}

// Lit shifts the texture by half the sheet: on a mesh made for two frames, 0 to 0.5 becomes 0.5 to
// 1, the second frame.
void MenuDrawInstance(const ObjectInstance* instance, bool lit, float alpha) {
  // A picture of more frames than a button's two (a volume meter) shows its own frame.
  DrawQuad(instance->pObj, KV_RENDER_MODE_TEXTURE, lit ? 0.5f : instance->frameOffset, alpha, 1.0f,
           &instance->transform);
}

// The still parts must fill the first stillSlots slots of the pool. They are drawn before the copy
// is kept, and the rest on top of them after it.
void MenuDrawPoolOverStill(const ObjectInstance* pool, int capacity, int stillSlots,
                           const int* lit, int litCount, int dimType) {
  MenuDrawPool(pool, stillSlots, lit, litCount, dimType);
  KVGfxScreenCopyKeep();
  MenuDrawPool(pool + stillSlots, capacity - stillSlots, lit, litCount, dimType);
}

// lit holds archetype types, not button ids, so all instances of a listed type light up together.
// Slot order is drawing order, and later slots cover earlier ones. A dimType that no instance has
// dims nothing.
void MenuDrawPool(const ObjectInstance* pool, int capacity, const int* lit, int litCount,
                  int dimType) {
  for (int i = 0; i < capacity; ++i) {
    const ObjectInstance* instance = &pool[i];
    // Must come before pObj is read: a slot never filled has no archetype to point to.
    if (!instance->active) continue;
    const int type = instance->pObj->type;
    bool isLit = false;
    for (int k = 0; k < litCount; ++k) {
      if (lit[k] == type) isLit = true;
    }
    MenuDrawInstance(instance, isLit, type == dimType ? 0.9f : 1.0f);
  }
}
