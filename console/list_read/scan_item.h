// Cutting the next value of a free-form READ out of the typed lines.
#pragma once

// Leaves the next value in list_read_state()'s token (length 0 for a null
// value) and records the separator that ended it. Reads further lines when
// the current one runs out before a value or separator comes.
void scan_item();
