// The game's endpoints: server time, user-data snapshots, log events, ranking uploads, the
// ranking and policy pages and their style sheet, and a health check for load balancers. Every field is checked
// (tokens, sizes, kinds, scores) before anything is stored.
#pragma once

#include "server/router.h"
#include "server/service.h"

namespace qv::server {

void AddGameRoutes(Router& router, Service& service);

}  // namespace qv::server
