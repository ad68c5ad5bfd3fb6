#include "TutorialPanel.h"

#include <cstring>

#include "Prompts.h"

enum {
  PIC_TOUCH,
  PIC_TOUCH_BEAM,
  PIC_PAD,
  PIC_PAD_BEAM,  // one a layout, in PadLayoutFrame's order
  PIC_KEYS_THRUST = PIC_PAD_BEAM + PROMPT_PAD_LAYOUTS,
  PIC_KEYS_BEAM,
  PIC_COUNT
};
// Indexed by the enum above, so both must keep one order: with three pad layouts the key sheets
// land at 6 and 7.
static const char* const kFiles[PIC_COUNT] = {
    "Art Asset/Level/InGameTutorial/Tutorial_Touch.png",
    "Art Asset/Level/InGameTutorial/Tutorial_TouchBeam.png",
    "Art Asset/Level/InGameTutorial/Tutorial_Pad.png",
    "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_Xbox.png",
    "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_PlayStation.png",
    "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_Nintendo.png",
    "Art Asset/Menu/Prompts/Keys46.png",
    "Art Asset/Menu/Prompts/Keys38.png",
};
static GameObject sPictures[PIC_COUNT];

// Where the keys' panels leave room for the bound keys (assets/art/level.py, THRUST_KEY_PLACES
// and BEAM_KEY_PLACES).
static const PromptKeyPlace kThrustPlaces[] = {
    {ACTION_UP, 109, 103}, {ACTION_LEFT, 57, 155}, {ACTION_DOWN, 109, 155}, {ACTION_RIGHT, 161, 155}};
static const PromptKeyPlace kBeamPlaces[] = {{ACTION_PULL, 141, 85}, {ACTION_PUSH, 369, 85}};

// The level's own picture while another stands in for it.
static GameObject* sTutorial = nullptr;
static KVGfxTexture* sTutorialOwn = nullptr;
static bool sBeam = false;
static const char* sShown = nullptr;

void TutorialPanelLoad() {
  memset(sPictures, 0, sizeof sPictures);
  for (int i = 0; i < PIC_COUNT; ++i) {
    const float frames = i >= PIC_KEYS_THRUST ? (float)PROMPT_KEY_FRAMES : 1.0f;
    CreateMesh(i, sPictures, frames, kFiles[i], 0xFFFFFFFF);
  }
}

static void PutBack() {
  if (sTutorial) sTutorial->pTex = sTutorialOwn;
  sTutorial = nullptr;
}

void TutorialPanelShow(GameObject* tutorial, bool beam) {
  if (tutorial != sTutorial) {
    PutBack();
    sTutorial = tutorial;
    sTutorialOwn = tutorial->pTex;
  }
  sBeam = beam;
  GameObject own = *tutorial;
  own.pTex = sTutorialOwn;
  GameObject* pad = &sPictures[PIC_PAD];
  const PromptPictures pictures =
      beam ? PromptPictures{&own, &sPictures[PIC_TOUCH_BEAM],
                               {&sPictures[PIC_PAD_BEAM], &sPictures[PIC_PAD_BEAM + 1],
                                &sPictures[PIC_PAD_BEAM + 2]}}
              : PromptPictures{&own, &sPictures[PIC_TOUCH], {pad, pad, pad}};
  const GameObject* shown = PromptPicture(pictures);
  // A picture that did not load leaves the level's own.
  tutorial->pTex = shown->pTex ? shown->pTex : sTutorialOwn;
  // Null stands for the level's own picture. Otherwise the distance into sPictures picks the file
  // name: the plain pad picture gives 2.
  sShown = shown == &own || !shown->pTex ? nullptr : kFiles[shown - sPictures];
}

void TutorialPanelDrawKeys(const ObjectInstance* pool, int capacity, const KVMtx33* view) {
  if (!sTutorial || sShown) return;
  const PromptKeys keys = sBeam ? PromptKeys{&sPictures[PIC_KEYS_BEAM], 38, 480, 270, kBeamPlaces, 2}
                                   : PromptKeys{&sPictures[PIC_KEYS_THRUST], 46, 480, 270, kThrustPlaces, 4};
  for (int i = 0; i < capacity; ++i) {
    const ObjectInstance& panel = pool[i];
    if (!panel.active || panel.pObj != sTutorial) continue;
    // The view is applied after the panel's own transform; with no view, the transform is used as
    // it stands.
    KVMtx33 m = panel.transform;
    if (view) KVMtx33Concat(&m, view, &panel.transform);
    PromptDrawKeys(keys, m);
  }
}

void TutorialPanelFree() {
  PutBack();
  sShown = nullptr;
}

void TutorialPanelUnload() { FreeArchetypes(sPictures, PIC_COUNT); }

const char* TutorialPanelPicture() { return sShown; }
