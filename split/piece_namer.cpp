#include "split/piece_namer.h"

#include "split/piece_name.h"

std::string NumberedNames::piece_path(uint64_t number, uint64_t) {
  return ::piece_path(host_.output_folder_text(), stem_, number);
}
