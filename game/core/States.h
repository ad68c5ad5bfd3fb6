// The six functions of every state, bound by the game-state manager.
#pragma once

// Pastes Name before each suffix, so Splash declares SplashLoad() to SplashUnload(). The last line
// brings its own semicolon, so the uses below take none. A declared function that is called but
// never defined fails at link time.
#define FARVANE_DECLARE_STATE(Name) \
  void Name##Load();                \
  void Name##Init();                \
  void Name##Update();              \
  void Name##Draw();                \
  void Name##Free();                \
  void Name##Unload();

FARVANE_DECLARE_STATE(Splash)
FARVANE_DECLARE_STATE(MainMenu)
FARVANE_DECLARE_STATE(HowToPlay)
FARVANE_DECLARE_STATE(Options)
FARVANE_DECLARE_STATE(Credits)
FARVANE_DECLARE_STATE(LevelSelect)
FARVANE_DECLARE_STATE(Level1)
FARVANE_DECLARE_STATE(Level2)
FARVANE_DECLARE_STATE(Level3)
FARVANE_DECLARE_STATE(LevelCustom)
FARVANE_DECLARE_STATE(Editor)
FARVANE_DECLARE_STATE(LevelCode)

#undef FARVANE_DECLARE_STATE
