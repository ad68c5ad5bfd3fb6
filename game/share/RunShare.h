// Sharing the attempt just ended from the result screen: its run code (in the page, its #run=
// link) goes to the clipboard and is shown where it can be copied by hand.
#pragma once

// The system clipboard, which only the entry point reaches; without it the code is only shown.
void RunShareSetClipboard(int (*set)(const char* text));
// SHARE: the code of the attempt just ended, copied and kept to be shown.
void RunShareLast();
// A new result screen shows nothing shared yet.
void RunShareForget();
// What is shown: a line saying what happened, and the code or link; empty before SHARE.
const char* RunShareMessage();
const char* RunShareText();
// Both, from (x, y) down, in `font`.
void RunShareDraw(int font, float x, float y);
