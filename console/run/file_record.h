// An open run-time file, and the list of open files that the exit closes.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int file_name_room = 21;

struct FileRecord {
    char name[file_name_room];
    uint8_t name_length;  // trailing blanks dropped
    uint8_t error_status; // 0 while no error has been recorded
    uint16_t error_number;
    void (*close)(FileRecord&); // the record's own closing step
    FileRecord* next_open;      // link in the list of open files
};

// The list of open files and the record of the statement in progress.
struct OpenFiles {
    FileRecord* first = nullptr;
    FileRecord* current = nullptr;
};

// Names the record: at most 21 characters, trailing blanks dropped.
void set_file_name(FileRecord& record, std::string_view name);
std::string_view file_name(const FileRecord& record);

// The list of open files, in the order they were opened.
void add_open_file(FileRecord& record);
void close_open_files();
// No open file and none current, as at load.
void reset_open_files();

// The record of the statement in progress; nullptr before the first statement.
FileRecord* current_file();
void set_current_file(FileRecord* record);
