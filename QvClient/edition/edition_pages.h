/*
 * Declares the page tables of both editions, one of which is handed to RunClient.
 */
#pragma once

#include "QvClient/frame/main/main_page.h"

extern const EditionPages kEditionAPages;
extern const EditionPages kEditionBPages;
