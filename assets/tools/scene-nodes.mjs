import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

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

/** The scaler every screen canvas carries: the 1280 x 720 layout, whole in any window. */
export const screenScaler = () =>
  ({ type: 'CanvasScaler', uiScaleMode: 'ScaleWithScreenSize', referenceResolution: [1280, 720], screenMatchMode: 'Expand' });

/** Gives every screen canvas under `nodes` (not world-space ones) the screen scaler, unless it has a scaler. */
export function addCanvasScalers(nodes) {
  for (const n of nodes) {
    const canvas = (n.components || []).find((c) => c.type === 'Canvas');
    if (canvas && canvas.renderMode !== 'WorldSpace' && !n.components.some((c) => c.type === 'CanvasScaler'))
      n.components.push(screenScaler());
    if (n.children) addCanvasScalers(n.children);
  }
}

/** Writes `value` as the JSON file `rel` under `dir`, creating its folders; one space of indent. */
export function writeJson(dir, rel, value) {
  const file = join(dir, rel);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, JSON.stringify(value, null, 1) + '\n');
}
