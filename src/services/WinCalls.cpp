/*
 * Defines the one shared table, with every entry starting as the real function.
 */
#include "services/WinCalls.h"

TWinCalls WinApi;
