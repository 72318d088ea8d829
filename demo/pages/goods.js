// The demo's goods, by id, for the shop window and the goods box pages; and
// the page's own address for one of them, on the demo service itself.
var DEMO_GOODS = {
  11: {name: "分数加减法专项课", price: "¥99", lessons: "8 节课", colour: "#f28b30"},
  12: {name: "几何图形启蒙营", price: "¥129", lessons: "10 节课", colour: "#3c8de0"},
  13: {name: "口算速算训练包", price: "¥49", lessons: "30 天练习", colour: "#4caf6a"},
  14: {name: "应用题思维课", price: "¥159", lessons: "12 节课", colour: "#9b6ad6"}
};
function demoGoodsUrl(id) { return location.origin + "/buy?spu=" + id; }
function demoGoodsCard(id, extra) {
  var g = DEMO_GOODS[id];
  var card = document.createElement("div");
  card.className = "card";
  var picture = document.createElement("div");
  picture.className = "picture";
  picture.style.background = g ? g.colour : "#bbb";
  picture.textContent = g ? g.name.slice(0, 2) : "?";
  var text = document.createElement("div");
  text.className = "text";
  var name = document.createElement("div");
  name.className = "name";
  name.textContent = g ? g.name : "商品 " + id;
  var more = document.createElement("div");
  more.className = "more";
  more.textContent = g ? g.lessons : "";
  var price = document.createElement("div");
  price.className = "price";
  price.textContent = g ? g.price : "";
  text.appendChild(name);
  text.appendChild(more);
  text.appendChild(price);
  card.appendChild(picture);
  card.appendChild(text);
  if (extra) card.appendChild(extra);
  return card;
}
