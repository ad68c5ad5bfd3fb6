#include "Tour.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Background.h"
#include "GameState.h"
#include "KVGraphics.h"
#include "KVInput.h"
#include "Controls.h"
#include "LevelTable.h"
#include "Prompts.h"
#include "TutorialPanel.h"

enum { TOUR_OVERVIEW = 0, TOUR_TRAVELLING = 1, TOUR_HOLDING = 2 };

static KVVec2* tourPoints = nullptr;
static int tourPointCount = 0;
ObjectInstance skipButton;

static GameObject skipArchetypes[3];  // the key's prompt, a touch screen's, a pad's (a frame a layout)
static int tourState;
static float tourTimer;
static KVVec2 tourCamPos;
static KVVec2 tourVel;
static int tourIndex;
static KVVec2 tourZoom;
static int tourSkip;
static int tourFirstFrame;

// The skip picture stays at this offset from the camera, near the lower right of the view.
static const KVVec2 kSkipOffset = {300.0f, -300.0f};

// The level's controls panel rides the view's lower left while its own place is out of view,
// so a newcomer reads it during the tour: play starts when the rules say, and the panel has
// been read by then.
static ObjectInstance tourPanel;
static KVVec2 tourPanelHome;
static bool tourPanelShown;
static const KVVec2 kPanelOffset = {-380.0f, -190.0f};
static const KVVec2 kViewHalf = {640.0f, 360.0f};

void IntroTourLoad() {
  tourPointCount = 4;
  tourPoints = (KVVec2*)calloc((size_t)tourPointCount, sizeof(KVVec2));
  memset(skipArchetypes, 0, sizeof skipArchetypes);
  CreateMesh(0, skipArchetypes, 1, "Art Asset/Menu/Buttons/PressSpaceToSkip.png", 0xFFFFFFFF);
  CreateMesh(1, skipArchetypes, 1, "Art Asset/Menu/Buttons/TapToSkip.png", 0xFFFFFFFF);
  CreateMesh(2, skipArchetypes, 3, "Art Asset/Menu/Buttons/PadToSkip.png", 0xFFFFFFFF);
}

void IntroTourUnload() {
  free(tourPoints);
  tourPoints = nullptr;
  FreeArchetypes(skipArchetypes, 3);
}

void IntroTourSetup(ObjectInstance keyCard, ObjectInstance escapePod, ObjectInstance player) {
  const KVVec2 size = {550.0f, 43.0f};
  skipButton.active = 0;
  CreateInstance(0, &size, &kSkipOffset, nullptr, 0.0f, skipArchetypes, &skipButton, 1, 1.0f,
                 0.5f, 1.0f);

  const LevelDef* level = CurrentLevel();
  tourCamPos = level ? level->overviewCentre : KVVec2{0.0f, 0.0f};
  tourZoom = KVVec2{0.3f, 0.3f};

  // Player, key card, escape pod, player.
  tourPoints[0] = tourCamPos;
  tourPoints[1] = keyCard.pos;
  tourPoints[2] = escapePod.pos;
  tourPoints[3] = player.pos;
  // Point 0 is set twice on purpose: the overview centre put in first gives way to the
  // player, so the flight runs ship, key card, pod, ship.
  tourPoints[0] = tourPoints[tourPointCount - 1];

  tourIndex = 0;
  tourTimer = 1.0f;
  tourSkip = 0;
  tourFirstFrame = 1;
  tourState = TOUR_OVERVIEW;
  tourPanel.active = 0;
  tourPanelShown = false;
}

void IntroTourPanel(const ObjectInstance* panel) {
  tourPanel = *panel;
  tourPanelHome = panel->pos;
}

bool IntroTourPanelShown() { return tourPanelShown; }

void IntroTourUpdate(int* introActive, KVMtx33* tourMatrix, KVVec2* camera) {
  if (ActionHeld(ACTION_SKIP)) tourSkip = 1;

  switch (tourState) {
    case TOUR_OVERVIEW:
      // The overview always runs its full three seconds, skip or not.
      if (tourFirstFrame) {
        tourFirstFrame = 0;
        tourCamPos.x *= tourZoom.x;
        tourCamPos.y *= tourZoom.y;
        tourTimer = 3.0f;
        KVMtx33Scale(tourMatrix, tourZoom.x, tourZoom.y);
      } else if (tourTimer < 0.0f) {
        tourState = TOUR_TRAVELLING;
        KVMtx33Identity(tourMatrix);
        tourCamPos = tourPoints[0];
      }
      break;
    case TOUR_TRAVELLING:
      if (tourTimer < 0.0f) {
        tourTimer = 1.0f;
        tourState = TOUR_HOLDING;
      } else if (!tourSkip) {
        tourCamPos.x += tourVel.x * gDeltaTime;
        tourCamPos.y += tourVel.y * gDeltaTime;
      }
      break;
    case TOUR_HOLDING:
      if (tourSkip) {
        *introActive = 0;
      } else if (tourTimer < 0.0f) {
        tourTimer = 2.0f;
        ++tourIndex;
        tourState = TOUR_TRAVELLING;
        if (tourIndex == tourPointCount) {
          tourSkip = 1;
          tourState = TOUR_HOLDING;
        } else {
          // Each leg takes two seconds.
          tourVel.x = (tourPoints[tourIndex].x - tourPoints[tourIndex - 1].x) * 0.5f;
          tourVel.y = (tourPoints[tourIndex].y - tourPoints[tourIndex - 1].y) * 0.5f;
        }
      }
      break;
  }

  tourTimer -= gDeltaTime;
  *camera = tourCamPos;
  if (skipButton.active) {
    skipButton.pos.x = tourCamPos.x + kSkipOffset.x + skipButton.vel.x * gDeltaTime;
    skipButton.pos.y = tourCamPos.y + kSkipOffset.y + skipButton.vel.y * gDeltaTime;
    UpdateInstanceTransform(&skipButton);
  }
  if (tourPanel.active) {
    // Zoomed out its own place is a speck; from the legs on, it shows where it is.
    const bool home = tourState != TOUR_OVERVIEW &&
                      fabsf(tourPanelHome.x - tourCamPos.x) < kViewHalf.x + tourPanel.scale.x * 0.5f &&
                      fabsf(tourPanelHome.y - tourCamPos.y) < kViewHalf.y + tourPanel.scale.y * 0.5f;
    tourPanelShown = *introActive && !home;
    tourPanel.pos = KVVec2{tourCamPos.x + kPanelOffset.x, tourCamPos.y + kPanelOffset.y};
    UpdateInstanceTransform(&tourPanel);
  }
}

// The prompt speaks of what the player holds: a tap while touch is in use, a pad's own button
// while a pad is.
void IntroTourDraw() {
  const KVInputDevice device = KVInputLastDevice();
  skipButton.pObj = &skipArchetypes[device == KV_DEVICE_TOUCH ? 1 : device == KV_DEVICE_PAD ? 2 : 0];
  skipButton.frameCount = device == KV_DEVICE_PAD ? 3.0f : 1.0f;
  skipButton.frameOffset = device == KV_DEVICE_PAD ? PadLayoutFrame() / 3.0f : 0.0f;
  DrawInstances(&skipButton, 1);
  if (tourPanelShown) {
    DrawInstances(&tourPanel, 1);
    TutorialPanelDrawKeys(&tourPanel, 1, nullptr);
  }
}

void IntroTourFree() {
  skipButton.active = 0;
  tourPanel.active = 0;
  tourPanelShown = false;
}
