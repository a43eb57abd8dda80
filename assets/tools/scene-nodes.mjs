// Small helpers the Pool scene's modules share for finding and extending nodes of the scene tree.

/** First node named `name`, depth first, or null. */
export function findNode(nodes, name) {
  for (const n of nodes) {
    if (n.name === name) return n;
    const c = n.children && findNode(n.children, name);
    if (c) return c;
  }
  return null;
}

/** The node named `name`; a module that needs it and does not find it stops the build. */
export function need(scene, name, who) {
  const n = findNode(scene.objects, name);
  if (!n) throw new Error(`${who}: the scene has no "${name}"`);
  return n;
}

export const addComponent = (node, c) => { node.components = [...(node.components || []), c]; };
export const addChild = (node, c) => { node.children = [...(node.children || []), c]; };
export const rect = (size, extra = {}) => ({ type: 'RectTransform', sizeDelta: size, ...extra });
