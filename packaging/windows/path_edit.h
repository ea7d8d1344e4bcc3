// How the Windows installer changes a PATH value: the install adds its
// folder as one whole entry at the end, and the uninstall takes out that
// whole entry again. Every other character stays as it was, empty entries,
// a trailing ; and %VAR% entries included. A folder that cannot be one
// entry, or that would make PATH longer than Windows takes, is not added.
// The functions take any string type: the installer's helper edits the
// registry's wide strings, the tests plain ones.
#pragma once

#include <cstddef>
#include <string>

namespace path_edit {

// the longest environment variable Windows takes, in characters
constexpr std::size_t longest = 32767;

// The entry that names folder: a drive's root is C:\, since C: alone names
// the drive's current folder.
template <class String>
String entry(const String& folder) {
    String named = folder;
    if (named.size() == 2 && named[1] == ':') named += '\\';
    return named;
}

// Where the last entry of path that is exactly folder starts, or npos.
template <class String>
typename String::size_type last_entry(const String& path, const String& folder) {
    typename String::size_type found = String::npos;
    for (typename String::size_type begin = 0;;) {
        typename String::size_type end = path.find(';', begin);
        if (end == String::npos) end = path.size();
        if (path.compare(begin, end - begin, folder) == 0) found = begin;
        if (end == path.size()) return found;
        begin = end + 1;
    }
}

enum class Added {
    appended,       // folder is the last entry of path now
    there_already,  // path has folder as an entry, and is as it was
    semicolon,      // folder holds a ;, which would make it two entries: path is as it was
    percent,        // folder holds a %, which an expanded PATH takes for a variable's: path is as it was
    too_long,       // path would be longer than Windows takes: path is as it was
};

// Adds folder at the end of path, unless it is there already or cannot be
// one entry of it. expands says whether Windows expands path's %VAR%
// (REG_EXPAND_SZ).
template <class String>
Added add(String& path, const String& folder, bool expands) {
    if (folder.find(';') != String::npos) return Added::semicolon;
    if (expands && folder.find('%') != String::npos) return Added::percent;
    if (last_entry(path, folder) != String::npos) return Added::there_already;
    const std::size_t length = path.empty() ? folder.size() : path.size() + 1 + folder.size();
    if (length > longest) return Added::too_long;
    if (!path.empty()) path += ';';
    path += folder;
    return Added::appended;
}

// Takes out of path its last entry for which names(entry) holds, and one
// ; beside it: the one before it, or where it is the first entry, the one
// after it. Returns whether there was one. The uninstall asks whether an
// entry names its folder by any spelling of it.
template <class String, class Names>
bool remove_if(String& path, Names names) {
    typename String::size_type at = String::npos, length = 0;
    for (typename String::size_type begin = 0;;) {
        typename String::size_type end = path.find(';', begin);
        if (end == String::npos) end = path.size();
        if (names(path.substr(begin, end - begin))) {
            at = begin;
            length = end - begin;
        }
        if (end == path.size()) break;
        begin = end + 1;
    }
    if (at == String::npos) return false;
    if (at > 0) path.erase(at - 1, length + 1);
    else path.erase(0, length + (length < path.size() ? 1 : 0));
    return true;
}

// The same for the entry written exactly as folder.
template <class String>
bool remove(String& path, const String& folder) {
    return remove_if(path, [&](const String& entry) { return entry == folder; });
}

}  // namespace path_edit
