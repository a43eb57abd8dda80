// The reconnecting overlay of the "Pool" scene: "ErrorCanvasReconnecting", hidden at scale 0 and
// shown by the reconnection handler while a dropped match is being rejoined. It dims the whole
// table (and keeps the pointer off it) and says so in a panel at the centre. Its canvas sits just
// above the app's own overlays (the splash scene's, order 50): the preloader says "Reconnecting..."
// over the same rejoin, and the panel covers its spinner and text so the words show once.

import { findNode, rect } from './scene-nodes.mjs';
import { hidden, image, text } from './shared-popups.mjs';

const WHO = 'pool-scene-reconnecting';

export const OVERLAY = 'ErrorCanvasReconnecting';

function overlay() {
  return {
    name: OVERLAY, scale: hidden,
    components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), image('PopupDim')],
    children: [{
      name: 'ReconnectingPanel',
      components: [rect([560, 190]), image('PopupBg', { raycastTarget: false })],
      children: [
        { name: 'Img_Reconnecting',
          components: [rect([64, 64], { anchoredPosition: [0, 38] }), image('PreloaderSpinner', { raycastTarget: false })] },
        { name: 'Txt_Reconnecting',
          components: [rect([520, 56], { anchoredPosition: [0, -40] }), text('Reconnecting...', { fontSize: 36 })] },
      ],
    }],
  };
}

export default function addReconnectingOverlay(scene) {
  if (findNode(scene.objects, OVERLAY)) throw new Error(`${WHO}: the scene already has an "${OVERLAY}"`);
  scene.objects.push({
    name: 'ReconnectingCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 51 }],
    children: [overlay()],
  });
  return scene;
}
