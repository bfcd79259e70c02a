// Moving a save to another device. The game uploads its save sealed with a key only the player's
// password gives, under the hash of a code it made; another device sends the same hash and a key
// derived from the password, and gets the sealed save back once. The server never sees the code,
// the password or the save in the clear: it keeps a crypto_pwhash_str verifier of the password's
// key, checks it at most two at a time (each check takes about 64 MiB), allows five wrong
// passwords per code, lets a code live seven days, hands it out once, bounds every size and
// limits requests per address.
#pragma once

#include "server/router.h"
#include "server/service.h"

namespace qv::server {

void AddTransferRoutes(Router& router, Service& service);

}  // namespace qv::server
