#pragma once
// memistream is declared with the data file it reads from.
#include "media/resdatfile.h"
