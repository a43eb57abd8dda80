// Widget nodes the "Login" scene's modules share: texts, buttons, input fields and panels in the
// scene data shape the engine reads. Every button carries a label child so it reads without art.

import { rect } from './scene-nodes.mjs';

export const hidden = [0, 0, 0];
export const at = (pos, size) => rect(size, { anchoredPosition: pos });
export const call = (target, component, op, arg) =>
  (arg === undefined ? { target, component, op } : { target, component, op, arg: String(arg) });

const DARK = [0.12, 0.14, 0.18, 1];
const MUTED = [0.45, 0.48, 0.52, 1];
const ALERT = [1, 0.42, 0.38, 1];

export function label(name, value, pos, size, fontSize = 22, extra = {}) {
  return {
    name,
    components: [at(pos, size), { type: 'Text', text: value, fontSize, alignment: 'MiddleCenter', raycastTarget: false, ...extra }],
  };
}

/** A message line, empty until the screen writes into it. */
export const alertLine = (name, pos, width = 520) => label(name, '', pos, [width, 30], 18, { color: ALERT });

export function button(name, pos, size, sprite, text, onClick, fontSize = 22) {
  return {
    name,
    components: [at(pos, size), { type: 'Image', sprite }, { type: 'Button', onClick }],
    children: [label(`${name}_Text`, text, [0, 0], size, fontSize)],
  };
}

/**
 * An input box: its text and hint children, a content type and limit, and calls on end of edit
 * and on change. `children` come after the two labels (the number field's alert image).
 */
export function input(name, pos, size, hint, opts = {}) {
  const field = { type: 'InputField', textComponent: './Text', placeholder: './Placeholder' };
  if (opts.contentType) field.contentType = opts.contentType;
  if (opts.limit) field.characterLimit = opts.limit;
  // End-of-edit handlers take the field's text.
  if (opts.onEndEdit) field.onEndEdit = { ...opts.onEndEdit, passValue: true };
  if (opts.onValueChanged) field.onValueChanged = opts.onValueChanged;
  const inner = [size[0] - 24, size[1]];
  return {
    name,
    components: [at(pos, size), { type: 'Image', sprite: 'InputBg' }, field],
    children: [
      { name: 'Text', components: [at([0, 0], inner), { type: 'Text', text: '', fontSize: 22, alignment: 'MiddleLeft', color: DARK, raycastTarget: false }] },
      { name: 'Placeholder', components: [at([0, 0], inner), { type: 'Text', text: hint, fontSize: 20, alignment: 'MiddleLeft', color: MUTED, raycastTarget: false }] },
      ...(opts.children || []),
    ],
  };
}

/** A row of `count` digit boxes, each showing one character in its first child's text. */
export function digitBoxes(name, pos, count) {
  const w = 56, gap = 14;
  const x0 = -((count - 1) * (w + gap)) / 2;
  return {
    name,
    components: [at(pos, [count * (w + gap), 64])],
    children: Array.from({ length: count }, (_, i) => ({
      name: `OTPBox${i + 1}`,
      components: [at([x0 + i * (w + gap), 0], [w, 64]), { type: 'Image', sprite: 'OtpBox', raycastTarget: false }],
      children: [label('Digit', '-', [0, 0], [w, 64], 30, { color: DARK })],
    })),
  };
}

/** A full-screen panel on its own: dimmed backdrop, a box of `size`, a title. */
export function panel(name, size, title, children, extra = {}) {
  return {
    name, scale: extra.scale || hidden,
    components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), { type: 'Image', sprite: 'PopupDim' }, ...(extra.components || [])],
    children: [{
      name: `${name}_Box`,
      components: [at([0, 0], size), { type: 'Image', sprite: 'PopupBg' }],
      children: [label(`${name}_Title`, title, [0, size[1] / 2 - 40], [size[0] - 40, 48], 30), ...children],
    }],
  };
}
