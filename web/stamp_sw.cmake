# After each link: writes the page's service worker with the SHA-256 of every file of the page,
# its cache named by a hash of them all, so that each build has a cache of its own.
#   cmake -DOUT=<page folder> -DTEMPLATE=<sw.js.in> -P stamp_sw.cmake
set(files index.html farvane.js farvane.wasm farvane.data manifest.webmanifest icon-192.png
    icon-512.png)
set(hashes "")
set(entries "")
foreach(f ${files})
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND hashes "${h}")
  string(APPEND entries "\n  '${f}': '${h}',")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING "${all}" 0 16 FARVANE_BUILD_HASH)
set(FARVANE_PAGE_FILES "${entries}\n")
configure_file("${TEMPLATE}" "${OUT}/sw.js" @ONLY)
