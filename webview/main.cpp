// quorvane-webview: the game's in-app web view on the desktop. A borderless GTK window with one
// WebKit view, kept over the rectangle the game gives it, driven by one JSON command per line on
// standard input and answering with one JSON event per line on standard output (the protocol
// of src/platform/web/web_wire.h). Pages talk to the game by navigating to "zamvi:MESSAGE":
// those navigations are cancelled and reported as messages.
//
// The process ends when its input closes (the game ended or let it go). It writes "ready" once
// its window exists; without a display it ends at once and the game reports a load error.
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/web/web_view.h"
#include "platform/web/web_wire.h"

namespace {

using nlohmann::json;
namespace ww = qv::webwire;

struct Viewer {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool wanted = false;     // the game asked for the page to be shown
  bool gameShown = false;  // the game window is visible
  bool haveFrame = false;
  int x = 0, y = 0, w = 1, h = 1;
  std::string inBuf;
};

Viewer g;

void Emit(std::string_view ev, json fields = json::object()) {
  fields["ev"] = ev;
  std::string line = fields.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = write(1, p, left);
    if (n <= 0) {
      gtk_main_quit();  // the game is gone
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

const char* UriOf(WebKitWebView* view) {
  const char* u = webkit_web_view_get_uri(view);
  return u ? u : "";
}

// Every page the game shows declares a viewport 320 CSS pixels wide, as phones lay them out; a
// desktop view ignores that declaration, so the zoom makes the page that wide on any window.
constexpr double kPageCssWidth = 320;

void UpdateShown() {
  bool show = g.wanted && g.gameShown && g.haveFrame;
  if (show) {
    gtk_window_move(GTK_WINDOW(g.window), g.x, g.y);
    gtk_window_resize(GTK_WINDOW(g.window), g.w, g.h);
    if (!gtk_widget_get_visible(g.window)) {
      gtk_widget_show_all(g.window);
      gtk_window_present(GTK_WINDOW(g.window));  // also takes the keyboard for the name input
    }
  } else if (gtk_widget_get_visible(g.window)) {
    gtk_widget_hide(g.window);
  }
}

void SetParent(uint64_t xid) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* d = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(d) || !xid) return;
  GdkWindow* parent = gdk_x11_window_foreign_new_for_display(d, static_cast<Window>(xid));
  if (!parent) return;
  gtk_widget_realize(g.window);
  // A window manager keeps a transient window above its parent and hides it with it.
  gdk_window_set_transient_for(gtk_widget_get_window(g.window), parent);
#else
  (void)xid;
#endif
}

void OnSnapshot(GObject* src, GAsyncResult* res, gpointer data) {
  std::string* path = static_cast<std::string*>(data);
  GError* err = nullptr;
  cairo_surface_t* s = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(src), res, &err);
  bool ok = s && cairo_surface_write_to_png(s, path->c_str()) == CAIRO_STATUS_SUCCESS;
  if (s) cairo_surface_destroy(s);
  if (err) g_error_free(err);
  Emit(ww::kSnapshot, {{"path", *path}, {"ok", ok}});
  delete path;
}

void Command(const std::string& line) {
  json j = json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("op") || !j["op"].is_string()) {
    std::fprintf(stderr, "quorvane-webview: unreadable command\n");
    return;
  }
  std::string op = j["op"];
  auto text = [&](const char* k) {
    return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
  };
  auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<int>() : 0; };
  if (op == ww::kShow || op == ww::kHide) {
    g.wanted = op == ww::kShow;
    UpdateShown();
  } else if (op == ww::kLoad) {
    webkit_web_view_load_uri(g.view, text("url").c_str());
  } else if (op == ww::kHtml) {
    // The game names some pages by a bare word ("ShowLoadingWebView", "You"); WebKit loads
    // nothing for a base that is not an absolute address, so those pages get none.
    std::string base = text("base");
    GUri* parsed = g_uri_parse(base.c_str(), G_URI_FLAGS_NONE, nullptr);
    webkit_web_view_load_html(g.view, text("html").c_str(), parsed ? base.c_str() : nullptr);
    if (parsed) g_uri_unref(parsed);
  } else if (op == ww::kFrame) {
    g.x = num("x");
    g.y = num("y");
    g.w = std::max(1, num("w"));
    g.h = std::max(1, num("h"));
    g.gameShown = j.contains("shown") && j["shown"].is_boolean() && j["shown"].get<bool>();
    g.haveFrame = true;
    webkit_web_view_set_zoom_level(g.view, g.w / kPageCssWidth);
    UpdateShown();
  } else if (op == ww::kParent) {
    if (j.contains("xid") && j["xid"].is_number_unsigned()) SetParent(j["xid"].get<uint64_t>());
  } else if (op == ww::kScript) {
    std::string js = text("js");
    webkit_web_view_evaluate_javascript(g.view, js.c_str(), static_cast<gssize>(js.size()), nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  } else if (op == ww::kSnapshot) {
    webkit_web_view_get_snapshot(g.view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 OnSnapshot, new std::string(text("path")));
  } else if (op == ww::kQuit) {
    gtk_main_quit();
  }
}

gboolean OnInput(GIOChannel*, GIOCondition cond, gpointer) {
  if (cond & G_IO_IN) {
    char buf[65536];
    ssize_t n = read(0, buf, sizeof buf);
    if (n > 0) {
      g.inBuf.append(buf, static_cast<size_t>(n));
      for (size_t p; (p = g.inBuf.find('\n')) != std::string::npos;) {
        std::string one = g.inBuf.substr(0, p);
        g.inBuf.erase(0, p + 1);
        Command(one);
      }
      return TRUE;
    }
  }
  gtk_main_quit();  // input closed: the game let us go
  return FALSE;
}

bool IsPageScheme(const std::string& uri) {
  for (const char* s : {"http:", "https:", "about:", "data:", "blob:"})
    if (g_ascii_strncasecmp(uri.c_str(), s, std::strlen(s)) == 0) return true;
  return false;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* a =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* req = webkit_navigation_action_get_request(a);
  std::string uri = webkit_uri_request_get_uri(req) ? webkit_uri_request_get_uri(req) : "";
  std::string message;
  if (qv::PageMessageOf(uri, &message)) {
    webkit_policy_decision_ignore(decision);
    Emit(ww::kMessage, {{"text", message}});
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !IsPageScheme(uri)) {
    // No second windows and no other applications from a page: the game decides.
    webkit_policy_decision_ignore(decision);
    Emit(ww::kHooked, {{"url", uri}});
    return TRUE;
  }
  return FALSE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent ev, gpointer) {
  if (ev == WEBKIT_LOAD_STARTED) {
    Emit(ww::kStarted, {{"url", UriOf(view)}});
  } else if (ev == WEBKIT_LOAD_FINISHED) {
    const char* t = webkit_web_view_get_title(view);
    Emit(ww::kLoaded, {{"url", UriOf(view)}, {"title", t ? t : ""}});
  }
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer) {
  // A load replaced by the next one, or a navigation the policy refused, is no failure.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    return TRUE;
  Emit(ww::kError, {{"text", error ? error->message : "load failed"}, {"url", uri ? uri : ""}});
  return TRUE;  // the game shows its own error page
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  // Closing is the page's or the game's business; the window only hides itself.
  g.wanted = false;
  UpdateShown();
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "quorvane-webview: no display\n");
    return 1;
  }
  g.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(g.window), "Quorvane");
  gtk_window_set_decorated(GTK_WINDOW(g.window), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(g.window), TRUE);
  gtk_window_set_skip_pager_hint(GTK_WINDOW(g.window), TRUE);
  gtk_window_set_type_hint(GTK_WINDOW(g.window), GDK_WINDOW_TYPE_HINT_UTILITY);
  g_signal_connect(g.window, "delete-event", G_CALLBACK(OnDelete), nullptr);

  g.view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  WebKitSettings* s = webkit_web_view_get_settings(g.view);
  webkit_settings_set_enable_developer_extras(s, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  webkit_settings_set_zoom_text_only(s, FALSE);
  g_signal_connect(g.view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
  g_signal_connect(g.view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
  g_signal_connect(g.view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
  gtk_container_add(GTK_CONTAINER(g.window), GTK_WIDGET(g.view));

  GIOChannel* in = g_io_channel_unix_new(0);
  g_io_add_watch(in, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, nullptr);
  Emit(ww::kReady);
  gtk_main();
  g_io_channel_unref(in);
  return 0;
}
