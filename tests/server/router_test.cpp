// The routing table on its own: which handler a method and path reach, and the refusals.
#include "server/router.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv::server {
namespace {

// Each handler writes its own body, so the body shows which one ran. HEAD on /a reaches the GET
// handler and keeps its body at this level. /b is known only for POST, so GET there gives 405 with
// Allow "POST"; /c has no handler at all, so it gives 404.
TEST(Router, MethodAndPathPickTheHandlerElse404Or405) {
  Router router;
  router.Get("/a", [](const Request&, Response& r) { r.Text(200, "get a"); });
  router.Post("/a", [](const Request&, Response& r) { r.Text(200, "post a"); });
  router.Post("/b", [](const Request&, Response& r) { r.Text(200, "post b"); });
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* body;
    const char* allow;  // nullptr: no Allow header
  } cases[] = {
      {"GET", "/a", 200, "get a", nullptr},
      {"POST", "/a", 200, "post a", nullptr},
      {"HEAD", "/a", 200, "get a", nullptr},
      {"GET", "/b", 405, "method not allowed", "POST"},
      {"DELETE", "/a", 405, "method not allowed", "GET, POST"},
      {"GET", "/c", 404, "not found", nullptr},
      {"GET", "/A", 404, "not found", nullptr},
      {"GET", "/%61", 404, "not found", nullptr},  // an encoded spelling is not the path
      {"GET", "/a/", 404, "not found", nullptr},
  };
  for (const Case& c : cases) {
    Request req;
    req.method = c.method;
    req.path = c.path;
    Response res;
    router.Dispatch(req, res);
    EXPECT_EQ(res.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(res.body, c.body) << c.method << " " << c.path;
    // Stays null when no Allow header was set; otherwise it points into res.headers, which lives
    // until the end of this pass.
    const std::string* allow = nullptr;
    for (const auto& [n, v] : res.headers)
      if (SameHeaderName(n, "allow")) allow = &v;
    if (c.allow) {
      // An ASSERT, because the next line dereferences the pointer.
      ASSERT_NE(allow, nullptr) << c.method << " " << c.path;
      EXPECT_EQ(*allow, c.allow);
    } else {
      EXPECT_EQ(allow, nullptr) << c.method << " " << c.path;
    }
  }
}

TEST(Router, ASecondHandlerForTheSameRouteIsAMistake) {
  Router router;
  router.Get("/a", [](const Request&, Response&) {});
  // A route is the method and path together: the repeated GET throws, while POST on the same path
  // is still free.
  EXPECT_THROW(router.Get("/a", [](const Request&, Response&) {}), std::logic_error);
  EXPECT_NO_THROW(router.Post("/a", [](const Request&, Response&) {}));
}

TEST(HttpTypes, HeadersCompareWithoutCase) {
  Request req;
  req.headers = {{"Content-Type", "text/plain"}, {"X-Two", "1"}, {"x-two", "2"}};
  ASSERT_NE(req.Header("content-type"), nullptr);
  EXPECT_EQ(*req.Header("CONTENT-TYPE"), "text/plain");
  EXPECT_EQ(*req.Header("x-TWO"), "1");  // the first of a repeated name
  EXPECT_EQ(req.Header("Content-Length"), nullptr);
  Response res;
  res.SetHeader("Cache-Control", "a");
  res.SetHeader("cache-control", "b");
  // The second SetHeader replaces the value of the first although the case differs, so one entry
  // is left, holding "b".
  ASSERT_EQ(res.headers.size(), 1u);
  EXPECT_EQ(res.headers[0].second, "b");
}

}  // namespace
}  // namespace qv::server
