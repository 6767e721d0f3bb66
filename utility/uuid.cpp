#include "utility/uuid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace utility::uuid {

std::string GenerateGUID() {
  return boost::uuids::to_string(boost::uuids::random_generator()());
}

}  // namespace utility::uuid
