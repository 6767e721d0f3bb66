#pragma once

// Every kind of control, for sources that use several.
#include "platform/kit/box.h"
#include "platform/kit/button.h"
#include "platform/kit/label.h"
#include "platform/kit/list_box.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/slider.h"
