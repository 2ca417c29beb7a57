/*
 * Names file records and chains the open ones through a link inside the record itself, so nothing
 * is allocated and a record must stay alive while listed. Records join at the tail and are closed
 * from the head; the current pointer is separate from the list.
 */
#include "console/run/file_record.h"

#include <algorithm>

namespace {

OpenFiles files{};

OpenFiles& open_files() {
    return files;
}

} // namespace

void set_file_name(FileRecord& record, std::string_view name) {
    // Cut before trimming, so that blanks the cut leaves at the end go too.
    name = name.substr(0, std::min<std::size_t>(name.size(), file_name_room));
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    std::fill(std::begin(record.name), std::end(record.name), ' ');
    std::copy(name.begin(), name.end(), record.name);
    record.name_length = static_cast<uint8_t>(name.size());
}

std::string_view file_name(const FileRecord& record) {
    return {record.name, record.name_length};
}

void add_open_file(FileRecord& record) {
    record.next_open = nullptr;
    // Walks the pointers rather than the records, so an empty list needs no case of its own.
    FileRecord** link = &open_files().first;
    while (*link != nullptr) {
        link = &(*link)->next_open;
    }
    *link = &record;
}

// Each record leaves the list before its closing step runs, so a closing
// step that fails (and ends the program again) cannot close it twice.
void close_open_files() {
    OpenFiles& files = open_files();
    while (files.first != nullptr) {
        FileRecord& record = *files.first;
        files.first = record.next_open;
        record.next_open = nullptr;
        if (record.close != nullptr) {
            record.close(record);
        }
    }
    files.current = nullptr;
}

FileRecord* current_file() {
    return open_files().current;
}

void set_current_file(FileRecord* record) {
    open_files().current = record;
}

void reset_open_files() {
    files = OpenFiles{};
}
