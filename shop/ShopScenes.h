#pragma once
// Registers "ShopScene": the shop with its consumables, coin packs, store goods, giveaway
// screen and the lucky wheel (built from data/shop/shop.json and data/shop/shop_values.json).
void RegisterShopScenes();
// Builds the shop's objects into the current scene (the registered builder).
void BuildShopScene();
