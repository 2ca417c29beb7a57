// The common exit of the program: the open files closed, the divide vector
// given back, and the exit status to DOS.
#pragma once

[[noreturn]] void program_exit();
