#pragma once
// The purchase rules live with the record, which alone writes its fields.
#include "state/kounyu.h"
