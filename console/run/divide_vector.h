// The divide-error vector found at start, kept to be put back at the end.
#pragma once

#include "dos/dos.h"

struct SavedVector {
    bool saved = false;
    dos::InterruptHandler handler = nullptr;
};

// Saves the vector in force and installs divide_fault_handler.
void take_over_divide_vector();
// Puts the saved vector back, if one was saved.
void put_back_divide_vector();
// No vector saved, as at load.
void reset_saved_vector();

// Installed on the divide-error vector: reports 2052 and ends the program.
void divide_fault_handler(const dos::InterruptFrame& frame);
