// The exit statuses of the Windows installer, its uninstaller and its
// helper, stated here alone: the helper includes this file, the installer's
// script reads it as it is built (installer.nsi, !searchparse), and the
// tests read it, and check the table of README.md beside it against it.
// Each is one line "constexpr int NAME = N;  // MEANING"; the meaning of
// each of the installer's is how its row of that table begins.
#pragma once

namespace statuses {

// the installer and the uninstaller
constexpr int done = 0;       // installed, and PATH holds the folder; or uninstalled
// (1 is NSIS's own, for a cancelled install)
constexpr int cancelled = 1;  // cancelled
constexpr int stopped = 2;    // stopped, with nothing changed
constexpr int path_left = 3;  // installed, or uninstalled, with PATH left as it was
constexpr int restart = 4;    // installed, or uninstalled, but for a file in use, which goes at the next restart

// the helper (exercises_helper.exe)
constexpr int helper_done = 0;       // PATH changed; or the answer written
constexpr int helper_usage = 1;      // wrong arguments
constexpr int helper_path_left = 2;  // PATH left as it was, for the reason given
constexpr int helper_path_made = 3;  // add: PATH made, holding the folder alone
constexpr int helper_no = 4;         // nothing to change, not the same folder, or nothing recorded
constexpr int helper_in_the_way = 5; // install: a file of the user's is in the folder under a name it writes
constexpr int helper_failed = 6;     // the question cannot be answered, or a step not carried out: the answer file cannot be written, say

}  // namespace statuses
