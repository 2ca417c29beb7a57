/*
 * Weekday names as plain characters for the date line; rows have no terminating zero, so a reader
 * must pass day_name_length.
 */
#include "timedate/days.h"

const uint8_t DAYS[7][day_name_length] = {
    {'S', 'U', 'N', 'D', 'A', 'Y', ' ', ' ', ' '}, {'M', 'O', 'N', 'D', 'A', 'Y', ' ', ' ', ' '},
    {'T', 'U', 'E', 'S', 'D', 'A', 'Y', ' ', ' '}, {'W', 'E', 'D', 'N', 'E', 'S', 'D', 'A', 'Y'},
    {'T', 'H', 'U', 'R', 'S', 'D', 'A', 'Y', ' '}, {'F', 'R', 'I', 'D', 'A', 'Y', ' ', ' ', ' '},
    {'S', 'A', 'T', 'U', 'R', 'D', 'A', 'Y', ' '},
};
