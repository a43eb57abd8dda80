// Small builders the "GameSelection" scene's modules share: rectangles, images, texts, labelled
// buttons and operation bindings.

// Every rectangle states its anchored position: the loader places a rectangle by its anchors only then.
export const rect = (size, extra = {}) => ({ type: 'RectTransform', sizeDelta: size, anchoredPosition: [0, 0], ...extra });
/** A rectangle filling its parent. */
export const stretch = () => rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] });
export const image = (sprite, extra = {}) => ({ type: 'Image', sprite, ...extra });
/** A binding of a button or trigger to operation `op` of `component` on the object at `target`. */
export const call = (target, component, op, arg) =>
  (arg === undefined ? { target, component, op } : { target, component, op, arg: String(arg) });

export const text = (name, value, size, pos, fontSize, alignment = 'MiddleCenter') => ({
  name,
  components: [rect(size, { anchoredPosition: pos }),
               { type: 'Text', text: value, fontSize, alignment, raycastTarget: false }],
});

/**
 * A button with its label as a child text "<name>_Text". With `pressLooks` the press and release
 * of the button also go to its target component (the dashboard's press looks), with the same
 * argument as the click.
 */
export function button(name, size, placement, sprite, label, onClick, pressLooks = false) {
  const components = [rect(size, placement), image(sprite), { type: 'Button', onClick }];
  if (pressLooks) {
    const { target, component, arg } = onClick;
    components.push({ type: 'EventTrigger',
                      pointerDown: call(target, component, 'OnPointerEnterOnButtton', arg),
                      pointerUp: call(target, component, 'OnPointerExitOnButton', arg) });
  }
  return {
    name, components,
    children: [text(`${name}_Text`, label, size, [0, 0], Math.min(24, Math.round(size[1] * 0.42)))],
  };
}
