// The walker of dir values: the entries of the directory that match the
// patterns, files (a file loop variable) or subdirectories (any other),
// listed before the first pass, one level or the whole tree. The loop
// variable receives a file or dir value that names each entry.
#include "base/error.h"
#include "base/file_data.h"
#include "base/linked_list.h"
#include "base/messages.h"
#include "base/str_data.h"
#include "base/string.h"
#include "exec/iteration.h"
#include "exec/iteration_frame.h"
#include "exec/iteration_walkers.h"
#include "front/tree_node.h"
#include "object/dir_value.h"
#include "object/object.h"

namespace {

DIRECTORY_LISTER directory_lister = nullptr;

constexpr int first_pattern = 2;

// The entry's path: the listed name, which a tree listing gives relative to
// the directory, joined to the directory's path ("." adds nothing).
STRING entry_path(const STRING& directory, const STRING& entry) {
    if (directory.equals(".", 1)) return entry;
    STRING path(directory);
    path.append("/");
    path.append(entry.text());
    return path;
}

}  // namespace

// Registered at start-up, before any statement runs.
void register_directory_lister(DIRECTORY_LISTER lister) { directory_lister = lister; }

void walk_dir(ITERATION& frame) {
    frame.check_variable(0);
    frame.check(frame.arguments.check_type(1, TYPE_LETTER::BOOL, true));
    frame.check_code();
    bool files = lower_letter(frame.variable(0)->follow_alias_chain_then_reference()->type) == TYPE_LETTER::FILE;
    bool recursive = frame.arguments.value(1)->bool_value() != 0;
    DIR_VALUE* dir = frame.receiver->data.dir;
    STRING_LIST entries;
    for (int i = first_pattern; i < frame.variable_count(); i++)
        frame.check(frame.arguments.check_type(i, TYPE_LETTER::STR, true));
    // A dir without a path would list the current directory by accident.
    if (dir->path.empty()) frame.check(message_text("vermusini"));
    for (int i = first_pattern; i < frame.variable_count(); i++) {
        STRING pattern(frame.arguments.value(i)->data.str->text);
        frame.check(directory_lister(dir->path, pattern.text(), files, !files, recursive, frame.backwards, entries));
    }
    ITERATION_COUNT counting(dir->iteration_count);
    OBJECT entry_value(files ? TYPE_LETTER::FILE : TYPE_LETTER::DIR);
    for (const STRING& entry : entries) {
        STRING path = entry_path(dir->path, entry);
        if (files) {
            entry_value.data.file->close();
            entry_value.data.file->file_name = path;
        } else {
            entry_value.data.dir->path = path;
        }
        frame.bind_copy(0, &entry_value);
        if (!frame.run_pass()) return;
    }
}
