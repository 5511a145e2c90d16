#pragma once
// The whole window library.
#include "forms/application.h"
#include "forms/backend.h"
#include "forms/component.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/ext_ctrls.h"
#include "forms/form.h"
#include "forms/graphics.h"
#include "forms/std_ctrls.h"
#include "forms/timer.h"
#include "forms/types.h"
