// Writes the built-in templates every scene may place: `node assets/tools/build-shared-resources.mjs`.
// The outputs under assets/resources are committed; edit the builders, not the JSON.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { errorCanvas } from './shared-popups.mjs';

const resources = join(dirname(fileURLToPath(import.meta.url)), '..', 'resources');
const templates = { '_prefabs/ErrorCanvas': errorCanvas() };

for (const [path, t] of Object.entries(templates)) {
  const file = join(resources, `${path}.json`);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, JSON.stringify({ _generated: 'by assets/tools/build-shared-resources.mjs', ...t }, null, 1) + '\n');
  console.log(`wrote ${file}`);
}
