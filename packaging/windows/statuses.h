// The exit statuses of the Windows installer, its uninstaller and its
// helper, and how long a silent run waits for its turn before it stops,
// stated here alone: the helper and the uninstaller include this file, the
// installer's script reads it as it is built (installer.nsi,
// !searchparse), and the tests read it, and check README.md beside it
// against it. Each status is one line "constexpr int NAME = N;  //
// MEANING"; the meaning of each of the installer's is how its row of the
// page's table begins.
#pragma once

namespace statuses {

// the installer and the uninstaller
constexpr int done = 0;       // installed, and PATH holds the folder; or uninstalled
// (1 is NSIS's own, for a cancelled install)
constexpr int cancelled = 1;  // cancelled
constexpr int stopped = 2;    // stopped, with nothing changed
constexpr int path_left = 3;  // installed, or uninstalled, with PATH left as it was
constexpr int restart = 4;    // installed, or uninstalled, but for a file in use, which goes at the next restart

// a run started with /S while another goes on waits for it this long, in
// milliseconds, before it stops with 2
constexpr unsigned long wait_ms = 30000;

// the helper (exercises_helper.exe)
constexpr int helper_done = 0;       // PATH changed; or the answer written
constexpr int helper_usage = 1;      // wrong arguments
constexpr int helper_path_left = 2;  // PATH left as it was, for the reason given
constexpr int helper_path_made = 3;  // add: PATH made, holding the folder alone
constexpr int helper_no = 4;         // nothing to change, not the same folder, or nothing recorded
constexpr int helper_in_the_way = 5; // install: a file of the user's is in the folder under a name it writes
constexpr int helper_failed = 6;     // the question cannot be answered, or a step not carried out: the answer file cannot be written, say

}  // namespace statuses
