/*
 * Runs the client as edition A, with that edition's pages.
 */
#include "QvClient/data/config/edition.h"
#include "QvClient/edition/edition_pages.h"
#include "QvClient/main/run_client.h"

int main(int argc, char** argv) {
  return RunClient(kEditionA, kEditionAPages, argc, argv);
}
