/*
 * Defines the shared table of persistence calls, whose entries start as null.
 */
#include "object/persistence.h"

PERSISTENCE persistence;
