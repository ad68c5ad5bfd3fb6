// The game installed as a player's system would have it: into a prefix, started by its desktop
// entry from a third folder; and packed as a Debian package that names what it needs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e_launch.h"

namespace {

// Both tests drive the build tree through cmake, cpack and dpkg-deb in a shell and judge what
// those tools leave in temporary folders. The installed and the packaged desktop entry go through
// the same EntryValue lookup, one read from disk and the other from a command's output. The first
// test launches the very path it read from Exec; the second only inspects the package and does not
// install it.
const std::string kBuild = FARVANE_RUN_DIR "/..";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Collects standard output only and drops the exit status, so a failed command shows up as empty
// or short text that the caller has to check.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// The value of `key` in the desktop entry's text, or "" when it has none.
std::string EntryValue(const std::string& entry, const std::string& key) {
  // The leading newline ties the key to the start of a line, so "Exec" does not match inside
  // "TryExec=".
  const size_t at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  // The 2 counts the newline and the "=": for "Exec" the value starts 6 characters past the match.
  // If no newline follows, the length is huge and substr stops at the end of the text.
  const size_t start = at + key.size() + 2;
  return entry.substr(start, entry.find('\n', start) - start);
}

TEST(Install, TheInstalledGameStartsFromItsDesktopEntryInAThirdFolder) {
  e2e::TempDir prefix, third;
  ASSERT_EQ(e2e::Run("cmake --install '" + kBuild + "' --prefix '" + prefix.path + "' >/dev/null"), 0);
  for (const char* file : {"/bin/farvane", "/share/farvane/Art Asset/Icon.png",
                           "/share/farvane/Audio Asset", "/share/farvane/Data/Level1InstanceStatic.txt",
                           "/share/icons/hicolor/256x256/apps/farvane.png",
                           "/share/icons/hicolor/48x48/apps/farvane.png"})
    EXPECT_EQ(access((prefix.path + file).c_str(), R_OK), 0) << file;

  const std::string entryPath = prefix.path + "/share/applications/farvane.desktop";
  EXPECT_EQ(e2e::Run("desktop-file-validate '" + entryPath + "'"), 0);
  const std::string entry = ReadFile(entryPath);
  const std::string exec = EntryValue(entry, "Exec");
  EXPECT_EQ(exec, prefix.path + "/bin/farvane");
  EXPECT_EQ(EntryValue(entry, "Icon"), "farvane");

  // A desktop starts the entry in the user's folder, far from the game's files.
  e2e::Game game;
  ASSERT_TRUE(e2e::StartIn(&game, third.path, exec));
  ASSERT_TRUE(e2e::ReachMainMenu(&game)) << e2e::Output(&game);
  e2e::Screenshot menu;
  ASSERT_TRUE(e2e::Capture("e2e_install_menu.png", &menu));
  e2e::ExpectTitle(menu);
  EXPECT_EQ(e2e::HoldUntilEnded(&game, "Escape"), 0);
  EXPECT_EQ(game.output.find("Cannot"), std::string::npos) << game.output;
}

TEST(Install, TheDebianPackageHoldsTheGameAndNamesItsLibraries) {
  e2e::TempDir out;
  ASSERT_EQ(e2e::Run("cpack -G DEB --config '" + kBuild + "/CPackConfig.cmake' -B '" + out.path +
                     "' >/dev/null"),
            0);
  const std::string deb = Capture("ls '" + out.path + "'/farvane_*.deb");
  ASSERT_FALSE(deb.empty());
  // ls ends its output with a newline, which would otherwise land inside the quoted path.
  const std::string debPath = deb.substr(0, deb.find('\n'));

  const std::string info = Capture("dpkg-deb -I '" + debPath + "'");
  // The space before the name keeps "Pre-Depends:" from matching.
  const size_t at = info.find(" Depends:");
  ASSERT_NE(at, std::string::npos) << info;
  const std::string depends = info.substr(at, info.find('\n', at) - at);
  // These are matched as substrings, so "libglew" also accepts a package name with a version on
  // its end.
  for (const char* library : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libglew", "libpng16-16",
                              "libfontconfig1", "libfreetype6", "libgl1", "libc6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " missing: " << depends;

  const std::string contents = Capture("dpkg-deb -c '" + debPath + "'");
  for (const char* file : {"./usr/bin/farvane", "./usr/share/applications/farvane.desktop",
                           "./usr/share/farvane/Art Asset/Icon.png",
                           "./usr/share/icons/hicolor/256x256/apps/farvane.png"})
    EXPECT_NE(contents.find(file), std::string::npos) << file;
  EXPECT_EQ(EntryValue(Capture("dpkg-deb --fsys-tarfile '" + debPath +
                               "' | tar -xOf - ./usr/share/applications/farvane.desktop"),
                       "Exec"),
            "/usr/bin/farvane");
}

}  // namespace
