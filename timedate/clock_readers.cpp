/*
 * Asks DOS afresh on every call, so values gathered by successive calls can straddle a tick: an
 * hour read at 10:59:59 may be paired with minute 0.
 */
#include "timedate/clock_readers.h"

#include "dos/dos.h"

int16_t get_hour(const int16_t*) {
    return dos::get_time().hour;
}
int16_t get_minute(const int16_t*) {
    return dos::get_time().minute;
}
int16_t get_second(const int16_t*) {
    return dos::get_time().second;
}
int16_t get_hundredths(const int16_t*) {
    return dos::get_time().hundredths;
}
int16_t get_month(const int16_t*) {
    return dos::get_date().month;
}
int16_t get_day(const int16_t*) {
    return dos::get_date().day;
}
int16_t get_weekday(const int16_t*) {
    return dos::get_date().weekday;
}
