// The shop panel's inner objects, built into the main scene's empty "Canvas/ShopPanel": the
// titles, the balances, the free-video button and the scrolling list of the sixteen items, each
// a button named after the item with its text, its lock and (for the capped items) its "Clear"
// mark. No behaviour here.
#pragma once

namespace qv {
class Scene;
void BuildShopPanel(Scene& scene);
}  // namespace qv
