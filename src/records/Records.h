#pragma once

#include "records/schema/SchemaV2_2_1.h"

namespace records {

// Wherever the program says Favorite or History it means the current layout.
using Favorite = SchemaV2_2_1::Favorite;
using History = SchemaV2_2_1::History;

} // namespace records
