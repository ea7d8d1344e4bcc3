// How the Windows installer changes a PATH value: the install adds its
// folder as one whole entry at the end, and the uninstall takes out that
// whole entry again. Every other character stays as it was, empty entries,
// a trailing ; and %VAR% entries included. The functions take any string
// type: the installer's helper edits the registry's wide strings, the tests
// plain ones.
#pragma once

#include <string>

namespace path_edit {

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

// path with folder as its last entry; path as it was where folder is an entry already.
template <class String>
String added(const String& path, const String& folder) {
    if (last_entry(path, folder) != String::npos) return path;
    if (path.empty()) return folder;
    String more = path;
    more += ';';
    more += folder;
    return more;
}

// path without its last entry that is folder, and without one ; beside it:
// the one before it, or where it is the first entry, the one after it.
template <class String>
String removed(const String& path, const String& folder) {
    typename String::size_type at = last_entry(path, folder);
    if (at == String::npos) return path;
    String less = path;
    if (at > 0) less.erase(at - 1, folder.size() + 1);
    else less.erase(0, folder.size() + (folder.size() < path.size() ? 1 : 0));
    return less;
}

}  // namespace path_edit
